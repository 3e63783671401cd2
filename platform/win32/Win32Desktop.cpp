// The native desktop: the window class and procedure, the input queue and
// the wait, presenting with SetDIBitsToDevice, MessageBox and sndPlaySound.

#include "platform/win32/Win32Desktop.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <mmsystem.h>
#include <ole2.h>
#include <oleacc.h>
#include <xinput.h>

#include "platform/win32/Win32Accessible.h"

#include <algorithm>
#include <cstring>

namespace win32 {

namespace {

// Registering, creating and unregistering must all use this same name.
const char* const kWindowClass = "BrinoTopLevel";

// OuterRect measures with the same style that CreateWindowExA gets; if the two differed, the
// client area would not have the size asked for.
DWORD StyleFor(bool bDecorated) {
    return bDecorated ? (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU) : WS_POPUP;
}

// The outer rectangle for a client area of cx x cy at the caller's corner.
RECT OuterRect(const Rect& rcWindow, int cxClient, int cyClient, bool bDecorated) {
    // The system grows a client rectangle at the origin by the frame, so left and top may become
    // negative and only the differences are used. If the frame adds 3 pixels at the sides and
    // bottom and 22 on top, 640 x 480 becomes (-3, -22, 643, 483), an outer size of 646 x 505. A
    // popup has no frame and keeps its size.
    RECT rc = {0, 0, cxClient, cyClient};
    ::AdjustWindowRectEx(&rc, StyleFor(bDecorated), FALSE, 0);
    RECT out = {rcWindow.left, rcWindow.top, rcWindow.left + (rc.right - rc.left),
                rcWindow.top + (rc.bottom - rc.top)};
    return out;
}

// The keypad sends its navigation keys while Num Lock is off; those not
// marked extended (bit 24) are the keypad's, and stand for its digits.
unsigned KeypadDigit(unsigned vk, LPARAM lParam) {
    // The separate arrow, Home, End and similar keys carry the extended bit and keep their meaning
    // as navigation keys.
    if (lParam & (1L << 24))
        return vk;
    switch (vk) {
    case VK_INSERT:
        return VK_NUMPAD0;
    case VK_END:
        return VK_NUMPAD1;
    case VK_DOWN:
        return VK_NUMPAD2;
    case VK_NEXT:
        return VK_NUMPAD3;
    case VK_LEFT:
        return VK_NUMPAD4;
    case VK_CLEAR:
        return VK_NUMPAD5;
    case VK_RIGHT:
        return VK_NUMPAD6;
    case VK_HOME:
        return VK_NUMPAD7;
    case VK_UP:
        return VK_NUMPAD8;
    case VK_PRIOR:
        return VK_NUMPAD9;
    // Everything else passes unchanged, including the digits the keypad sends itself while Num
    // Lock is on.
    default:
        return vk;
    }
}

// Pixels are the screen's own, not stretched by the system: looked up by
// name, as older systems lack the call.
void DeclareDpiAware() {
    // user32.dll is already loaded in a program with windows, so the handle is only looked up and
    // must not be freed.
    HMODULE user32 = ::GetModuleHandleA("user32.dll");
    if (user32 == NULL)
        return;
    typedef BOOL(WINAPI * SetAwareFn)();
    if (auto fn = reinterpret_cast<SetAwareFn>(
            reinterpret_cast<void*>(::GetProcAddress(user32, "SetProcessDPIAware"))))
        fn();
}

} // namespace

// Being nested in Desktop, this reaches its private members without the header having to name any
// windows.h type.
struct Desktop::Native {
    // Turns window messages into entries of m_input, which Wait hands out. It also runs inside
    // other calls, such as CreateWindowExA, DestroyWindow and a message box's own loop, so it only
    // queues input and does not act on it.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // The Desktop given to CreateWindowExA is stored with the window, and the handle goes into
        // the entry that m_creating names. From here on IdOf finds the window, so the messages
        // that follow during creation are handled too. The message then goes on to the system's
        // default, which must accept it or creation fails.
        if (message == WM_NCCREATE) {
            const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            Desktop* creator = static_cast<Desktop*>(cs->lpCreateParams);
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
            if (Window* w = creator->Find(creator->m_creating))
                w->hwnd = hwnd;
        }
        Desktop* self = reinterpret_cast<Desktop*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        int id = self != nullptr ? self->IdOf(hwnd) : 0;
        // Messages sent before WM_NCCREATE have no Desktop yet, and those sent while Close
        // destroys a window find its entry erased. Both go to the system's default.
        if (id == 0)
            return ::DefWindowProcA(hwnd, message, wParam, lParam);
        Window* w = self->Find(id);
        switch (message) {
        case WM_LBUTTONDOWN: {
            Input in;
            in.kind = Input::kClick;
            in.window = id;
            // The halves are signed 16-bit values: 0xFFFF is -1, not 65535.
            in.x = static_cast<short>(LOWORD(lParam));
            in.y = static_cast<short>(HIWORD(lParam));
            self->m_input.push_back(in);
            return 0;
        }
        // The system repeats this message while a key is held, so one long press gives several
        // inputs. Alt combinations come as WM_SYSKEYDOWN instead and reach the default below,
        // which is what makes Alt+F4 arrive as WM_CLOSE.
        case WM_KEYDOWN: {
            Input in;
            in.kind = Input::kKey;
            in.window = id;
            in.key = KeypadDigit(static_cast<unsigned>(wParam), lParam);
            // GetKeyState gives the state that belongs to the message being handled, not the
            // keyboard's state now; the high bit means held.
            in.shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
            self->m_input.push_back(in);
            return 0;
        }
        // The system's default would destroy the window at once, so this message must not reach
        // it.
        case WM_CLOSE: {
            Input in;
            in.kind = Input::kClose;
            in.window = id;
            self->m_input.push_back(in);
            return 0; // the caller decides; the window stays until then
        }
        case WM_GETOBJECT: {
            bool bHandled = false;
            LRESULT r = AnswerGetObject(w->accessible, wParam, lParam, &bHandled);
            if (bHandled)
                return r;
            break;
        }
        case WM_ERASEBKGND:
            if (!w->pixels.empty())
                return 1; // the paint covers it: no flash of the class brush
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint also marks the area as painted. Without it and EndPaint the system would
            // send WM_PAINT again and again, so both run even when there is no picture to draw.
            HDC hdc = ::BeginPaint(hwnd, &ps);
            if (hdc != NULL)
                self->Draw(*w, hdc);
            ::EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_GETMINMAXINFO: {
            // The picture decides the size, however small.
            MINMAXINFO* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
            mmi->ptMinTrackSize.x = 1;
            mmi->ptMinTrackSize.y = 1;
            return 0;
        }
        default:
            break;
        }
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
};

// Makes the desktop in an order that matters: the class is registered before a window can use it,
// and DPI awareness is declared before the first window exists. Only a failed registration is an
// error; missing XInput merely leaves the desktop without gamepads.
std::unique_ptr<Desktop> Desktop::Open(std::string* pError) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Native::WindowProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.hIcon = ::LoadIconA(NULL, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hCursor = ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWindowClass;
    // A class of this name already registered in the process will do, so that failure is let
    // through.
    if (::RegisterClassA(&wc) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        if (pError != nullptr)
            *pError =
                "cannot register the window class (error " + std::to_string(::GetLastError()) + ")";
        return nullptr;
    }
    DeclareDpiAware();
    std::unique_ptr<Desktop> desktop(new Desktop());
    // Gamepads where the system has XInput, in any of its versions.
    for (const char* dll : {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"}) {
        if (HMODULE lib = ::LoadLibraryA(dll)) {
            if (FARPROC fn = ::GetProcAddress(lib, "XInputGetState")) {
                // The library stays loaded, since the pointer kept here leads into it. Only a
                // library lacking the function is freed.
                desktop->m_xinput = reinterpret_cast<void*>(fn);
                break;
            }
            ::FreeLibrary(lib);
        }
    }
    LARGE_INTEGER f;
    // On failure m_frequency keeps its default of 1, so that Now never divides by zero.
    if (::QueryPerformanceFrequency(&f) && f.QuadPart > 0)
        desktop->m_frequency = f.QuadPart;
    return desktop;
}

// Trees are withdrawn first, since their press callback holds this Desktop and screen readers may
// keep the objects longer. Windows go before their class, which cannot be unregistered while one
// exists, and COM is closed last.
Desktop::~Desktop() {
    for (auto& w : m_windows) {
        Withdraw(w.second);
        ::DestroyWindow(static_cast<HWND>(w.second.hwnd));
    }
    m_windows.clear();
    ::UnregisterClassA(kWindowClass, ::GetModuleHandleA(NULL));
    if (m_bComStarted)
        ::CoUninitialize();
}

// Cuts the shared state off before letting go of it: the handle and the callback are cleared in
// the object itself, because others may hold it too. Resetting the pointer alone would leave them
// a callback into this Desktop.
void Desktop::Withdraw(Window& w) {
    if (!w.accessible)
        return;
    // Objects a screen reader still holds answer as disconnected from now on.
    w.accessible->hwnd = NULL;
    w.accessible->press = nullptr;
    w.accessible.reset();
    ::NotifyWinEvent(EVENT_OBJECT_REORDER, static_cast<HWND>(w.hwnd), OBJID_CLIENT, CHILDID_SELF);
}

// The first tree creates the shared state and later ones refill it, so objects handed out earlier
// show the new content. An empty title with no entries withdraws the tree; either one alone still
// publishes it.
void Desktop::Publish(int window, const std::string& title,
                      const std::vector<AccessibleEntry>& entries) {
    Window* w = Find(window);
    if (w == nullptr)
        return;
    HWND hwnd = static_cast<HWND>(w->hwnd);
    if (title.empty() && entries.empty()) {
        Withdraw(*w);
        return;
    }
    if (!m_bComStarted) {
        // Other processes' calls into the tree need an apartment here; a
        // thread already in one (S_FALSE, or another model) is left as is.
        HRESULT hr = ::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        // Both results count as a successful start and need one CoUninitialize each. After any
        // other result there is nothing to undo, and the next Publish tries again.
        m_bComStarted = hr == S_OK || hr == S_FALSE;
    }
    if (!w->accessible) {
        w->accessible = std::make_shared<AccessibleState>();
        w->accessible->hwnd = hwnd;
        // The callback keeps the window's id, not a pointer to its entry, and only queues the
        // press. Withdraw must clear it before this Desktop is gone.
        w->accessible->press = [this, window](int k) {
            Input in;
            in.kind = Input::kPress;
            in.window = window;
            in.key = static_cast<unsigned>(k);
            m_input.push_back(in);
        };
    }
    w->accessible->title = title;
    w->accessible->entries = entries;
    // A focus beyond the new list would name no entry: with focus 2 and a new tree of two entries,
    // it falls back to -1, the window itself.
    if (w->accessible->focus >= static_cast<int>(entries.size()))
        w->accessible->focus = -1;
    ::NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, OBJID_CLIENT, CHILDID_SELF);
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

// The index counts from 0, and -1 puts the focus on the window itself. A call before a tree is
// published, or with an index outside it, changes nothing.
void Desktop::FocusEntry(int window, int index) {
    Window* w = Find(window);
    if (w == nullptr || !w->accessible)
        return;
    if (index < -1 || index >= static_cast<int>(w->accessible->entries.size()))
        return;
    w->accessible->focus = index;
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, static_cast<HWND>(w->hwnd), OBJID_CLIENT,
                     index >= 0 ? ChildIdOf(index) : CHILDID_SELF);
}

void Desktop::Announce(int window, const std::string& text) {
    Window* w = Find(window);
    if (w == nullptr || !w->accessible || text.empty())
        return;
    // Stored before the event is raised, since a listener may ask for the text as soon as it hears
    // of the alert. With three entries the event names child 4.
    w->accessible->announcement = text;
    ::NotifyWinEvent(EVENT_SYSTEM_ALERT, static_cast<HWND>(w->hwnd), OBJID_CLIENT,
                     ChildIdOf(static_cast<int>(w->accessible->entries.size())));
}

// Connected slots are read on each call, empty ones only when a scan is due. The readings are
// added to the caller's list, which is not cleared.
bool Desktop::ReadPads(std::vector<PadReading>* pReadings) {
    if (m_xinput == nullptr)
        return false;
    typedef DWORD(WINAPI * GetStateFn)(DWORD, XINPUT_STATE*);
    GetStateFn getState = reinterpret_cast<GetStateFn>(m_xinput);
    const int64_t now = Now();
    // m_nextScan starts at 0, so the first call already looks at all four slots.
    const bool bScan = now >= m_nextScan;
    if (bScan)
        m_nextScan = now + kPadScanMs;
    m_lastRead = now;
    for (DWORD slot = 0; slot < 4; ++slot) {
        const unsigned bit = 1u << slot;
        if (!(m_connected & bit) && !bScan)
            continue;
        XINPUT_STATE state;
        std::memset(&state, 0, sizeof state);
        if (getState(slot, &state) == ERROR_SUCCESS) {
            m_connected |= bit;
            pReadings->push_back(PadReading{static_cast<int>(slot), state.Gamepad.wButtons,
                                            state.Gamepad.sThumbLX, state.Gamepad.sThumbLY});
        } else if (m_connected & bit) {
            m_connected &= ~bit;
            pReadings->push_back(PadReading{static_cast<int>(slot), 0, 0, 0});
        }
    }
    return true;
}

int64_t Desktop::NextPadRead() const {
    if (m_xinput == nullptr)
        return -1;
    // With a pad connected, last read at 1000 and the next scan at 2500, the answer is 1016. With
    // none connected it is 2500, so an idle program wakes only for the scans.
    return m_connected != 0 ? std::min(m_nextScan, m_lastRead + kPadPollMs) : m_nextScan;
}

int Desktop::ForegroundWindow() {
    return IdOf(::GetForegroundWindow());
}

// The pointer stays valid while other windows are added or closed, as map entries do not move, but
// not after this window's own entry is erased.
Desktop::Window* Desktop::Find(int window) {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

// Ids start at 1, so 0 can stand for "not ours", as when another program's window is in front.
int Desktop::IdOf(void* hwnd) const {
    for (const auto& w : m_windows)
        if (w.second.hwnd == hwnd)
            return w.first;
    return 0;
}

Rect Desktop::Screen() {
    return Rect{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

Rect Desktop::WorkArea() {
    RECT rc;
    // If the system cannot tell, the whole screen serves as the work area.
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0))
        return Screen();
    return Rect{rc.left, rc.top, rc.right, rc.bottom};
}

FrameSizes Desktop::Frame() {
    return FrameSizes{::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CYDLGFRAME),
                      ::GetSystemMetrics(SM_CYCAPTION)};
}

// Returns the id the other calls take. The window starts hidden, as its style lacks WS_VISIBLE;
// Show brings it up.
int Desktop::OpenWindow(const Rect& rcWindow, int cxClient, int cyClient, bool bDecorated,
                        const std::string& title) {
    if (cxClient <= 0 || cyClient <= 0)
        return 0;
    RECT rc = OuterRect(rcWindow, cxClient, cyClient, bDecorated);
    // Recorded before creation: the window procedure ties the handle to it
    // at WM_NCCREATE and handles every message after that.
    int id = m_nextId++;
    m_windows[id] = Window();
    m_creating = id;
    HWND hwnd = ::CreateWindowExA(0, kWindowClass, title.c_str(), StyleFor(bDecorated), rc.left,
                                  rc.top, rc.right - rc.left, rc.bottom - rc.top, NULL, NULL,
                                  ::GetModuleHandleA(NULL), this);
    m_creating = 0;
    if (hwnd == NULL) {
        // Takes back the entry made above, so a failed creation leaves no window without a handle.
        // Its id is not used again.
        m_windows.erase(id);
        return 0;
    }
    m_windows[id].hwnd = hwnd;
    // Creation limits the size by the minimum tracking size before the
    // window procedure can lift it (WM_GETMINMAXINFO comes first); the
    // size is set again now that it can.
    ::SetWindowPos(hwnd, NULL, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    return id;
}

void Desktop::Show(int window, bool bShow) {
    Window* w = Find(window);
    if (w == nullptr)
        return;
    HWND hwnd = static_cast<HWND>(w->hwnd);
    ::ShowWindow(hwnd, bShow ? SW_SHOW : SW_HIDE);
    // Shown windows are also brought to the front and painted at once, without waiting for the
    // message loop to get to WM_PAINT.
    if (bShow) {
        ::SetForegroundWindow(hwnd);
        ::UpdateWindow(hwnd);
    }
}

void Desktop::Place(int window, const Rect& rcWindow, int cxClient, int cyClient, bool bDecorated,
                    const std::string& title) {
    Window* w = Find(window);
    if (w == nullptr || cxClient <= 0 || cyClient <= 0)
        return;
    HWND hwnd = static_cast<HWND>(w->hwnd);
    RECT rc = OuterRect(rcWindow, cxClient, cyClient, bDecorated);
    ::SetWindowTextA(hwnd, title.c_str());
    ::SetWindowPos(hwnd, NULL, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void Desktop::Close(int window) {
    Window* w = Find(window);
    if (w == nullptr)
        return;
    HWND hwnd = static_cast<HWND>(w->hwnd);
    // The tree is withdrawn while the handle still names a window, as the event it raises needs
    // one. The entry is erased next, which ends the life of w; that is why hwnd was copied.
    // Messages sent during destruction then no longer find this window.
    Withdraw(*w);
    m_windows.erase(window);
    ::DestroyWindow(hwnd);
    // Input for a window that is gone names nothing.
    m_input.erase(std::remove_if(m_input.begin(), m_input.end(),
                                 [window](const Input& in) { return in.window == window; }),
                  m_input.end());
}

void Desktop::Draw(const Window& w, void* hdc) {
    if (w.pixels.empty())
        return;
    BITMAPINFO bmi;
    std::memset(&bmi, 0, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w.cx;
    // A positive height would mean rows from the bottom up and show the picture upside down.
    bmi.bmiHeader.biHeight = -w.cy; // top-down rows, as kept
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32; // 0x00RRGGBB is BI_RGB's own byte order
    bmi.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(static_cast<HDC>(hdc), 0, 0, w.cx, w.cy, 0, 0, 0, w.cy, w.pixels.data(),
                        &bmi, DIB_RGB_COLORS);
}

void Desktop::Present(int window, const uint32_t* pPixels, int cx, int cy) {
    Window* w = Find(window);
    if (w == nullptr || pPixels == nullptr || cx <= 0 || cy <= 0)
        return;
    // Copied, so the caller may reuse its buffer at once and WM_PAINT can redraw without it. The
    // cast comes before the product, which is therefore computed as size_t.
    w->pixels.assign(pPixels, pPixels + static_cast<size_t>(cx) * cy);
    w->cx = cx;
    w->cy = cy;
    HWND hwnd = static_cast<HWND>(w->hwnd);
    // Drawn directly instead of through WM_PAINT, so the picture is up when the call returns.
    // Without a device context it still shows at the next paint.
    if (HDC hdc = ::GetDC(hwnd)) {
        Draw(*w, hdc);
        ::ReleaseDC(hwnd, hdc);
    }
}

// Saves the copy Present makes: the caller writes straight into the kept picture. The pointer
// holds until the next Present or BeginPresent of another size, or until Close. With an unchanged
// size the old pixels are still there.
uint32_t* Desktop::BeginPresent(int window, int cx, int cy) {
    Window* w = Find(window);
    if (w == nullptr || cx <= 0 || cy <= 0)
        return nullptr;
    w->pixels.resize(static_cast<size_t>(cx) * cy);
    w->cx = cx;
    w->cy = cy;
    return w->pixels.data();
}

void Desktop::EndPresent(int window) {
    Window* w = Find(window);
    if (w == nullptr)
        return;
    HWND hwnd = static_cast<HWND>(w->hwnd);
    if (HDC hdc = ::GetDC(hwnd)) {
        Draw(*w, hdc);
        ::ReleaseDC(hwnd, hdc);
    }
}

// Asks for the monitor's DPI first and falls back to the screen's when the library, the function
// or the call fails, each of which leaves dpi at 0. A DPI of 144 gives 1.5.
double Desktop::ScaleFactor() {
    UINT dpi = 0;
    // The monitor's effective DPI (shcore, Windows 8.1 and later).
    if (HMODULE shcore = ::LoadLibraryA("shcore.dll")) {
        typedef HRESULT(WINAPI * GetDpiFn)(HMONITOR, int, UINT*, UINT*);
        if (auto fn = reinterpret_cast<GetDpiFn>(
                reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")))) {
            // The primary monitor has its top-left corner at (0, 0).
            POINT origin = {0, 0};
            UINT x = 0, y = 0;
            if (fn(::MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), 0 /* effective */, &x,
                   &y) == S_OK)
                dpi = x;
        }
        ::FreeLibrary(shcore);
    }
    if (dpi == 0) {
        if (HDC screen = ::GetDC(NULL)) {
            dpi = static_cast<UINT>(::GetDeviceCaps(screen, LOGPIXELSX));
            ::ReleaseDC(NULL, screen);
        }
    }
    return dpi > 0 ? dpi / 96.0 : 0.0;
}

int64_t Desktop::Now() {
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    // Split so that the product cannot overflow however long the uptime.
    int64_t q = c.QuadPart / m_frequency;
    int64_t r = c.QuadPart % m_frequency;
    // With 10,000,000 ticks a second, a count of 25,005,000 gives q = 2 and r = 5,005,000, so 2000
    // + 500 = 2500 ms. The remainder is below the frequency, which keeps its product small.
    return q * 1000 + r * 1000 / m_frequency;
}

// Dispatches messages until one of them leaves an input, then returns it. Waiting messages are
// handled before the deadline is looked at, so input already there wins even when the time is up.
Input Desktop::Wait(int64_t deadline) {
    for (;;) {
        MSG msg;
        // Stops at the first input, leaving later messages in the system's queue for the next
        // call.
        while (m_input.empty() && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                Input quit;
                quit.kind = Input::kQuit;
                m_input.push_back(quit);
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // Checked apart from the loop above: PeekMessageA also delivers messages sent directly to
        // the window procedure, which may queue input although it returns no message itself.
        if (!m_input.empty()) {
            Input in = m_input.front();
            m_input.pop_front();
            return in;
        }
        DWORD timeout = INFINITE;
        if (deadline >= 0) {
            int64_t left = deadline - Now();
            if (left <= 0)
                return Input();
            // The cap keeps a long wait from overflowing the DWORD or being taken for INFINITE
            // (0xFFFFFFFF). A wait cut short by it just goes round again, as the time left is
            // computed anew.
            timeout = static_cast<DWORD>(std::min<int64_t>(left, 0x7FFFFFFE));
        }
        ::MsgWaitForMultipleObjectsEx(0, NULL, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

int Desktop::Alert(int owner, const std::string& text, const std::string& caption, unsigned type) {
    Window* w = Find(owner);
    // An unknown owner, such as 0, gives a box that belongs to no window.
    HWND hwnd = w != nullptr ? static_cast<HWND>(w->hwnd) : NULL;
    // In front even when the owner is still hidden (a failure while the
    // window is being made).
    return ::MessageBoxA(hwnd, text.c_str(), caption.c_str(), type | MB_SETFOREGROUND);
}

// Returns at once while the sound plays on. A file that cannot be played stays silent and gives
// false, instead of the system's default sound.
bool Desktop::PlayWave(const std::string& path) {
    return ::sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT) != FALSE;
}

void Desktop::PlayDefault() {
    ::MessageBeep(MB_OK);
}

void Desktop::StopSound() {
    ::sndPlaySoundA(NULL, 0);
}

} // namespace win32
