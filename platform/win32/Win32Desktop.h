// The native Windows desktop behind plain types: top-level windows that
// show a copy of the pixels they were given, their input as a queue of
// events, a wait for input with a deadline, message boxes and wave sounds.
// Win32Backend adapts it to the Backend seam; this header never includes
// windows.h, whose names clash with the window layer's own (RECT, BOOL,
// CreateWindow, MessageBox...), and none of its names is one that windows.h
// defines as a macro.
//
// Decisions:
// - A window's client area is exactly the surface it was asked for; its
//   outer rectangle is computed from that by the system for the window's
//   style and placed with its top-left corner where the caller said. On a
//   classic frame this is the caller's rectangle; where the system draws
//   wider frames, the picture still keeps its size.
// - The window keeps the last pixels presented and repaints them itself
//   whenever the system asks (WM_PAINT), message boxes open included, so no
//   expose event ever reaches the caller.
// - The close box, Alt+F4 and the system menu's Close become a close event;
//   the window stays until the caller destroys it.
// - Time is the performance counter in milliseconds; waits sleep in
//   MsgWaitForMultipleObjectsEx until input arrives or the deadline passes.
// - The process declares itself DPI-aware when the desktop opens, so the
//   system neither stretches (blurs) the window nor lies about sizes; the
//   scale factor is the primary monitor's DPI over 96 (its effective DPI
//   where the system can say, else the screen's logical DPI).
// - Keys come as their virtual-key codes, with the Shift state; the keypad's
//   keys with Num Lock off come as the keypad digits they carry, so the
//   digits work either way.
// - With a screen reader's tree published, COM is started on this thread
//   (an apartment of its own) so that other processes can call into it;
//   their calls arrive as messages the wait dispatches.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win32 {

struct Rect {
    int left;
    int top;
    int right;
    int bottom;
};

struct FrameSizes {
    int cxDlgFrame;
    int cyDlgFrame;
    int cyCaption;
};

struct Input {
    enum Kind {
        kNone,  // the deadline passed
        kClick, // left button down at (x, y) in the client area
        kClose, // the user asked to close the window
        kKey,   // a key pressed: `key` is its virtual-key code
        kQuit,  // the session ends
        kPress  // a screen reader pressed entry `key` of the window's tree
    };
    Kind kind = kNone;
    int window = 0;
    int x = 0;
    int y = 0;
    unsigned key = 0;
    bool shift = false; // kKey: a Shift key was held
};

// One button of a window's accessible tree.
struct AccessibleEntry {
    std::string name; // UTF-8
    Rect bounds;      // client pixels; right and bottom exclusive
};

// One XInput pad's state as XInput gives it: its wButtons bits and left
// thumb stick (up positive).
struct PadReading {
    int slot;
    unsigned buttons;
    int thumbX;
    int thumbY;
};

struct AccessibleState;

class Desktop {
public:
    // Registers the window class; NULL (and *pError) when that fails.
    static std::unique_ptr<Desktop> Open(std::string* pError);
    ~Desktop();

    Rect Screen();
    Rect WorkArea();
    FrameSizes Frame();

    // A hidden top-level window; 0 when the system refuses.
    int OpenWindow(const Rect& rcWindow, int cxClient, int cyClient, bool bDecorated,
                   const std::string& title);
    void Show(int window, bool bShow);
    void Place(int window, const Rect& rcWindow, int cxClient, int cyClient, bool bDecorated,
               const std::string& title);
    void Close(int window);
    // Keeps a copy of cx * cy pixels (0x00RRGGBB, top-down) and draws them.
    void Present(int window, const uint32_t* pPixels, int cx, int cy);
    // The window's own copy, sized cx * cy, to write the next picture into;
    // shown by EndPresent. NULL for an unknown window.
    uint32_t* BeginPresent(int window, int cx, int cy);
    void EndPresent(int window);
    // The primary monitor's DPI over 96; 0 when unknown.
    double ScaleFactor();

    int64_t Now();
    // The next input, or kNone once Now() reaches `deadline`; a negative
    // deadline waits for input only.
    Input Wait(int64_t deadline);

    // A modal message box; returns the button's id.
    int Alert(int owner, const std::string& text, const std::string& caption, unsigned type);

    bool PlayWave(const std::string& path);
    void PlayDefault();
    void StopSound();

    // Screen readers (Win32Accessible.h): the window's tree, replaced
    // whole; no title and no entries withdraw it.
    void Publish(int window, const std::string& title, const std::vector<AccessibleEntry>& entries);
    void FocusEntry(int window, int index);
    void Announce(int window, const std::string& text);

    // Gamepads through XInput, loaded at run time (xinput1_4, xinput1_3,
    // xinput9_1_0). Reads the connected pads, and every kPadScanMs looks
    // for new ones (asking an empty slot is slow); false when XInput is
    // missing. A pad gone since the last reading is reported once, released.
    bool ReadPads(std::vector<PadReading>* pReadings);
    // When the pads are next due: every kPadPollMs while one is connected;
    // -1 without XInput.
    int64_t NextPadRead() const;
    // Our window in the foreground, 0 when none is.
    int ForegroundWindow();

    // The window procedure's way in; not for callers.
    struct Native;

private:
    struct Window {
        void* hwnd = nullptr;
        std::vector<uint32_t> pixels;
        int cx = 0;
        int cy = 0;
        std::shared_ptr<AccessibleState> accessible; // NULL until a tree is published
    };

    Desktop() = default;
    Window* Find(int window);
    int IdOf(void* hwnd) const;
    // Drops the window's tree; objects handed out answer as disconnected.
    void Withdraw(Window& w);
    void Draw(const Window& w, void* hdc);

    std::map<int, Window> m_windows;
    int m_nextId = 1;
    int m_creating = 0; // the window CreateWindowEx is making
    std::deque<Input> m_input;
    int64_t m_frequency = 1;
    bool m_bComStarted = false;
    // XInput
    void* m_xinput = nullptr; // its XInputGetState; NULL when missing
    unsigned m_connected = 0; // bit per slot
    int64_t m_nextScan = 0;
    int64_t m_lastRead = 0;
};

const int64_t kPadPollMs = 16;
const int64_t kPadScanMs = 2000;

} // namespace win32
