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
// - Keys come as their virtual-key codes; the keypad's keys with Num Lock
//   off come as the keypad digits they carry, so the digits work either way.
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
        kQuit   // the session ends
    };
    Kind kind = kNone;
    int window = 0;
    int x = 0;
    int y = 0;
    unsigned key = 0;
};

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

    // The window procedure's way in; not for callers.
    struct Native;

private:
    struct Window {
        void* hwnd = nullptr;
        std::vector<uint32_t> pixels;
        int cx = 0;
        int cy = 0;
    };

    Desktop() = default;
    Window* Find(int window);
    int IdOf(void* hwnd) const;
    void Draw(const Window& w, void* hdc);

    std::map<int, Window> m_windows;
    int m_nextId = 1;
    int m_creating = 0; // the window CreateWindowEx is making
    std::deque<Input> m_input;
    int64_t m_frequency = 1;
};

} // namespace win32
