// The real desktop on Linux, through SDL2: one top-level window per
// CreateWindow, its surface shown by converting the window layer's pixels
// into SDL's window surface, input and timers through one blocking wait with
// a timeout (an idle launcher sleeps in the kernel), SDL's modal message
// boxes, and asynchronous wave playback.
//
// Decisions:
// - The desktop decorates the window itself; the frame metrics reported are
//   those the window manager gives a probe window, or none (0) when there is
//   no window manager, which is then also true of our window.
// - Alt+F4 pressed in the window counts as a close request even without a
//   window manager; SDL's quit event (a signal) ends every loop.
// - No audio device means silence, never a failure (SdlAudio).
// - Without a display SDL would run on its offscreen driver, showing
//   nothing: that counts as no desktop, unless SDL_VIDEODRIVER asks for it.
// - Once a window has shown a picture, an expose is answered by showing the
//   window's surface again; the window layer repaints only when the surface
//   is lost (a size change) or before the first picture.
// - Keys reach the window layer as virtual-key codes: the digits (main row
//   and keypad, by position), Escape, Tab, the arrows, Enter and Space, with
//   the Shift state; Alt+F4 is a close request.
// - Game controllers (SdlGamepads.h) give the same keys, to the window with
//   the keyboard focus (else the window made last); a held direction's
//   repeat wakes the wait.
// - The display's scale factor is its horizontal DPI over 96.
// - Screen readers see the windows' accessible trees through AtkBridge.h,
//   started once a tree was published and a picture is on screen (so that
//   its start never delays the first frame), and answered every turn of the
//   wait; a message box shows there as an alert while it is open (and
//   starts the bridge, picture or not).
// - Message boxes on X11 are our own (X11MessageBox.h), centred over their
//   owner and enlarged by its scale, over a connection of their own; on
//   other video drivers, or should that fail, SDL's.
#pragma once

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/window/Backend.h"

#include <deque>
#include <map>
#include <memory>

class AtkBridge;
struct SDL_Window;
struct SDL_Surface;

class SdlBackend : public Backend {
public:
    // Initialises SDL video; Create returns NULL when there is no display.
    static std::unique_ptr<SdlBackend> Create(std::string* pError);
    ~SdlBackend() override;

    RECT ScreenRect() override;
    RECT WorkArea() override;
    FrameMetrics GetFrameMetrics() override;
    BackendWindow CreateWindow(const WindowPlacement& placement) override;
    void ShowWindow(BackendWindow window, bool bShow) override;
    void PlaceWindow(BackendWindow window, const WindowPlacement& placement) override;
    void DestroyWindow(BackendWindow window) override;
    void Present(BackendWindow window, const DWORD* pPixels, int cx, int cy) override;
    DWORD* BeginPresent(BackendWindow window, int cx, int cy, int* pPitch) override;
    void EndPresent(BackendWindow window) override;
    double DisplayScaleFactor() override;

    int64_t Now() override;
    BackendEvent WaitEvent(int64_t deadline) override;

    int ShowMessageBox(BackendWindow owner, const std::string& text, const std::string& caption,
                       UINT type) override;

    void PublishAccessibleTree(BackendWindow window, const AccessibleTree& tree) override;
    void SetAccessibleFocus(BackendWindow window, int nButton) override;
    void Announce(BackendWindow window, const std::string& text) override;

    bool PlayWave(const std::string& hostPath) override { return m_audio.PlayWave(hostPath); }
    void PlayDefaultSound() override { m_audio.PlayDefault(); }
    void StopSound() override { m_audio.Stop(); }

private:
    SdlBackend() = default;
    // Where SDL must put the surface so that the decorated window lands at
    // the placement's outer rectangle.
    void SurfaceOrigin(const WindowPlacement& placement, int* px, int* py) const;
    BackendWindow Find(uint32_t sdlWindowId) const;
    SDL_Window* Window(BackendWindow window) const;
    // Where keys from a pad go: the window with the keyboard focus, else the
    // window made last; kNoBackendWindow when there is none.
    BackendWindow InputWindow() const;
    void QueueGamepadKeys(const std::vector<GamepadKey>& keys);
    // The screen-reader bridge, tried once (see above), then given the
    // trees published so far.
    void StartAccessibility();
    void PublishWaiting();
    // Answers the bridge and queues the presses it took.
    void PumpAccessibility();

    std::map<BackendWindow, SDL_Window*> m_windows;
    std::map<BackendWindow, int> m_scales; // each window's scale, for its dialogs
    // Windows whose surface holds a presented picture: an expose of theirs
    // is answered here.
    std::map<BackendWindow, bool> m_presented;
    SDL_Surface* m_locked = nullptr;
    BackendWindow m_nextId = 1;
    bool m_bMetricsKnown = false;
    FrameMetrics m_metrics = {0, 0, 0};
    SdlAudio m_audio;
    std::unique_ptr<SdlGamepads> m_gamepads;
    std::deque<BackendEvent> m_pending; // keys from pads and presses, not yet reported
    std::unique_ptr<AtkBridge> m_atk;
    bool m_bAtkTried = false;
    // Trees and focus published before the bridge started.
    std::map<BackendWindow, AccessibleTree> m_waitingTrees;
    std::map<BackendWindow, int> m_waitingFocus;
    uint32_t m_wakeEvent = 0; // SDL's event type for the bridge's wake-ups
};
