// The one seam between the window layer and a real desktop. A backend speaks
// in plain values only (pixels, points, rectangles, strings, milliseconds) so
// that a headless, an SDL2 or a native backend can sit behind the same window
// classes without any change above platform/.
//
// The window layer owns windows, messages, timers and painting; a backend
// only places a top-level window, shows its pixels, reports input and the
// passing of time, shows message boxes, plays sounds and starts programs.
// Child windows never reach the backend: they are areas of their top-level
// window's surface.
//
// Coordinates: screen coordinates for window placement and the work area;
// surface coordinates (origin at the top-left pixel inside the desktop's own
// border and caption) for presented pixels and for clicks. A backend knows
// nothing of scaling: the window layer hands it the enlarged pixels and
// maps its clicks back (WindowScale.h).
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

typedef int BackendWindow;
const BackendWindow kNoBackendWindow = 0;

// Sizes of the desktop's decorations around a top-level window's surface.
struct FrameMetrics {
    int cxDlgFrame; // left and right border of a fixed-size window
    int cyDlgFrame; // top and bottom border of a fixed-size window
    int cyCaption;  // caption bar, above the top border's inner edge
};

// Where a top-level window goes and how large its surface is.
struct WindowPlacement {
    RECT rcWindow;            // outer rectangle, decorations included, screen coordinates
    int cxSurface;            // pixels inside the decorations
    int cySurface;            //
    bool bDecorated;          // caption bar and border drawn by the desktop
    std::string title;        // caption text
    bool bFullScreen = false; // covers the screen, above any panel
    int nScale = 1;           // the window's scale: dialogs over it are shown as large
};

struct BackendEvent {
    enum Type {
        kTimeout,      // the deadline passed with nothing else to report
        kClick,        // left button pressed at (x, y) in the window's surface
        kKeyDown,      // a key pressed (or repeating): `key` is its virtual-key code
        kCloseRequest, // the user asked to close the window (close box, keys)
        kExpose,       // the desktop lost the window's pixels: repaint all
        kQuit,         // the session ends: every loop must return
        kPress         // an assistive technology pressed button `key` of the
                       // window's accessible tree
    };
    Type type = kTimeout;
    BackendWindow window = kNoBackendWindow;
    int x = 0;
    int y = 0;
    UINT key = 0;
    bool bShift = false; // kKeyDown: a Shift key was held
};

// A window's accessible tree as a screen reader sees it: a frame named by the
// title holding one push button per entry, in order.
struct AccessibleButton {
    std::string name;
    RECT rcBounds; // in the desktop's client area of the window; right and bottom exclusive
};
struct AccessibleTree {
    std::string title;
    std::vector<AccessibleButton> buttons;
};

// What the window layer did with a timer; reported for observation only.
struct TimerNote {
    enum Kind { kSet, kKilled, kFired };
    Kind kind;
    UINT id;
    UINT period; // milliseconds; 0 for kKilled
};

class Backend {
public:
    virtual ~Backend() = default;

    // --- Screen -----------------------------------------------------------
    // Whole screen and the work area (the screen less task bars), screen
    // coordinates.
    virtual RECT ScreenRect() = 0;
    virtual RECT WorkArea() = 0;
    virtual FrameMetrics GetFrameMetrics() = 0;
    // Makes a hidden window; kNoBackendWindow when the desktop refuses.
    virtual BackendWindow CreateWindow(const WindowPlacement& placement) = 0;
    virtual void ShowWindow(BackendWindow window, bool bShow) = 0;
    // Moves or resizes a window made by CreateWindow.
    virtual void PlaceWindow(BackendWindow window, const WindowPlacement& placement) = 0;
    // Destroys the window; unknown ids are ignored.
    virtual void DestroyWindow(BackendWindow window) = 0;
    // Shows the window's surface: cx * cy pixels, 0x00RRGGBB, top-down rows
    // with no padding. The backend copies what it keeps; pixels stay the
    // caller's.
    virtual void Present(BackendWindow window, const DWORD* pPixels, int cx, int cy) = 0;
    // Presenting without a copy, for pictures the window layer enlarges:
    // BeginPresent gives a buffer of cx * cy pixels (rows *pPitch pixels
    // apart) that EndPresent shows, or NULL when the backend has none, and
    // the caller then uses Present. The buffer's old content is undefined:
    // the caller writes every pixel.
    virtual DWORD* BeginPresent(BackendWindow window, int cx, int cy, int* pPitch) {
        (void)window, (void)cx, (void)cy, (void)pPitch;
        return NULL;
    }
    virtual void EndPresent(BackendWindow window) { (void)window; }
    // How dense the screen is, as a factor over 96 dots per inch (its DPI
    // / 96, or the desktop's own content scale); 0 when it does not say.
    virtual double DisplayScaleFactor() { return 0.0; }

    // --- Events and time --------------------------------------------------
    // Milliseconds on a monotonic clock; never goes back.
    virtual int64_t Now() = 0;
    // Waits until an event arrives or Now() reaches `deadline`, whichever is
    // first, and returns the event (kTimeout at the deadline). A deadline at
    // or before Now() polls. A negative deadline waits for an event only.
    virtual BackendEvent WaitEvent(int64_t deadline) = 0;
    // Observation of the window layer's timers; backends may ignore it.
    virtual void NoteTimer(const TimerNote& note) { (void)note; }

    // --- Assistive technology (optional: nothing by default) ---------------
    // A backend without a screen-reader bridge ignores all three; one whose
    // bridge cannot start (no accessibility bus, no library) does the same,
    // silently.
    // Replaces the window's accessible tree; no buttons and no title
    // withdraw it. A press through the tree is reported by WaitEvent as a
    // kPress event, never acted on inside the backend.
    virtual void PublishAccessibleTree(BackendWindow window, const AccessibleTree& tree) {
        (void)window, (void)tree;
    }
    // Moves the accessible focus to button `nButton` of the tree (-1: the
    // window itself) and tells the screen reader; out of range is ignored.
    virtual void SetAccessibleFocus(BackendWindow window, int nButton) {
        (void)window, (void)nButton;
    }
    // Asks the screen reader to speak `text` now (UTF-8).
    virtual void Announce(BackendWindow window, const std::string& text) {
        (void)window, (void)text;
    }

    // --- Dialogs ----------------------------------------------------------
    // Modal message box over `owner` (may be kNoBackendWindow); returns the
    // button's id (IDOK, IDCANCEL, ...). `type` holds the MB_ flags. The
    // window layer dispatches nothing while the box is open, so no timer
    // fires under it (the launcher's handlers never rely on one doing so).
    virtual int ShowMessageBox(BackendWindow owner, const std::string& text,
                               const std::string& caption, UINT type) = 0;

    // --- Sound (optional: silent by default) -------------------------------
    // Starts playing a wave file asynchronously, stopping any sound playing;
    // false when the file cannot be played (the caller then decides about the
    // default sound).
    virtual bool PlayWave(const std::string& hostPath) {
        (void)hostPath;
        return true;
    }
    // Plays the desktop's default alert sound asynchronously.
    virtual void PlayDefaultSound() {}
    // Stops any sound playing.
    virtual void StopSound() {}

    // --- Processes --------------------------------------------------------
    // Starts the program at `hostPath` (already found and checked by the
    // caller) with `argv` and the current directory, without waiting and
    // without keeping it: it outlives the launcher. Returns its id, or -1
    // with errno set. The default starts it for real.
    virtual intptr_t StartProcess(const std::string& hostPath,
                                  const std::vector<std::string>& argv);
    // Opens `target` (a document's host path or a link) with the desktop's
    // default application, in the current directory, without waiting.
    // Returns the id of the process that opened it, 0 when one already
    // running did, or -1 with errno set (ENOEXEC: no application for it).
    // The default asks the system's shell; where the system has none
    // (POSIX), the hand-off starts an opener program with StartProcess
    // instead and never calls this.
    virtual intptr_t OpenDocument(const std::string& target);
};

// The backend the window layer uses. Not owned. When none was installed, a
// deterministic headless desktop (HeadlessBackend with its defaults) is used.
void AfxSetBackend(Backend* pBackend);
Backend& AfxGetBackend();
