#include "platform/sdl/SdlBackend.h"

#include "platform/sdl/AtkBridge.h"
#include "platform/sdl/X11MessageBox.h"
#include "platform/window/WindowTypes.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>

#include <cerrno>
#include <cstring>

#include <X11/Xlib.h>

namespace {

// On X11, SDL wakes its own event wait by sending an event to one of its
// windows over a second connection whenever an event arrives during the
// wait. When that window is destroyed right after such an event (the close
// that ends the launcher), the server can meet the wake-up after the window
// is gone, and Xlib's default handler ends the program with status 1 once
// SDL closes that connection. That error is harmless and ignored; every
// other one goes to the handler that was in place before.
const unsigned char kXSendEventRequest = 25; // X_SendEvent
XErrorHandler g_previousXErrorHandler = NULL;

int IgnoreLateWakeups(Display* pDisplay, XErrorEvent* pError) {
    if (pError->error_code == BadWindow && pError->request_code == kXSendEventRequest)
        return 0;
    return g_previousXErrorHandler != NULL ? g_previousXErrorHandler(pDisplay, pError) : 0;
}

// The virtual-key code of a key the launcher knows, by its place on the
// keyboard: the digit row whatever the layout, the keypad whatever Num
// Lock, Escape, and the keys that move and press the focus (Tab, the
// arrows, Enter on either block, Space). 0 for the others.
UINT VirtualKey(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return '1' + (code - SDL_SCANCODE_1);
    if (code == SDL_SCANCODE_0)
        return '0';
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
    if (code == SDL_SCANCODE_KP_0)
        return VK_NUMPAD0;
    switch (code) {
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_TAB:
        return VK_TAB;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return VK_RETURN;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    default:
        return 0;
    }
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(std::string* pError) {
    // Closing our window is the window layer's business, not a reason for
    // SDL to post its quit event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window's pixels go straight to the desktop's own framebuffer; an
    // accelerated renderer would load a whole graphics stack (tens of MB and
    // a slower start) to show one picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Before SDL_Init: SDL's own handler then passes errors on to this one,
    // and SDL puts it back when it shuts down.
    if (g_previousXErrorHandler == NULL)
        g_previousXErrorHandler = XSetErrorHandler(IgnoreLateWakeups);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (pError != NULL)
            *pError = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a
    // launcher nobody can see is no launcher, unless asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != NULL && (wanted == NULL || *wanted == '\0') &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        if (pError != NULL) {
            const char* display = SDL_getenv("DISPLAY");
            *pError = display != NULL && *display != '\0'
                          ? std::string("cannot reach the display ") + display
                          : std::string("no display (DISPLAY is not set)");
        }
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    // Gamepads are optional: without one the launcher runs on mouse and keys.
    backend->m_gamepads.reset(new SdlGamepads());
    backend->m_gamepads->Start();
    return backend;
}

SdlBackend::~SdlBackend() {
    m_atk.reset();      // its thread wakes SDL's wait: gone before SDL
    m_gamepads.reset(); // its controllers close before SDL goes
    for (auto& w : m_windows)
        SDL_DestroyWindow(w.second);
    m_windows.clear();
    SDL_Quit();
}

void SdlBackend::StartAccessibility() {
    m_bAtkTried = true;
    m_wakeEvent = SDL_RegisterEvents(1);
    const Uint32 wakeEvent = m_wakeEvent;
    AtkBridge::WakeFn wake;
    if (wakeEvent != static_cast<Uint32>(-1)) {
        wake = [wakeEvent] {
            SDL_Event e;
            SDL_zero(e);
            e.type = wakeEvent;
            SDL_PushEvent(&e);
        };
    }
    m_atk = AtkBridge::Start(
        program_invocation_short_name,
        [this](int window, RECT* prc) {
            SDL_Window* w = Window(window);
            if (w == NULL)
                return false;
            int x = 0, y = 0, cx = 0, cy = 0;
            SDL_GetWindowPosition(w, &x, &y);
            SDL_GetWindowSize(w, &cx, &cy);
            *prc = RECT{x, y, x + cx, y + cy};
            return true;
        },
        wake);
    PublishWaiting();
}

void SdlBackend::PumpAccessibility() {
    if (!m_bAtkTried && !m_waitingTrees.empty()) {
        // Once a picture is on screen: the bridge's start (tens of
        // milliseconds with a bus) never delays the first frame.
        bool bShown = false;
        for (const auto& p : m_presented)
            bShown = bShown || p.second;
        if (!bShown)
            return;
        StartAccessibility();
    }
    if (!m_atk)
        return;
    m_atk->Pump();
    for (const AtkBridge::Press& p : m_atk->TakePresses()) {
        if (m_windows.count(p.window) == 0 || p.button < 0)
            continue;
        BackendEvent ev;
        ev.type = BackendEvent::kPress;
        ev.window = p.window;
        ev.key = static_cast<UINT>(p.button);
        m_pending.push_back(ev);
    }
}

void SdlBackend::PublishWaiting() {
    std::map<BackendWindow, AccessibleTree> trees;
    trees.swap(m_waitingTrees);
    std::map<BackendWindow, int> focuses;
    focuses.swap(m_waitingFocus);
    for (const auto& t : trees)
        if (m_windows.count(t.first) != 0)
            PublishAccessibleTree(t.first, t.second);
    for (const auto& f : focuses)
        SetAccessibleFocus(f.first, f.second);
}

void SdlBackend::PublishAccessibleTree(BackendWindow window, const AccessibleTree& tree) {
    if (!m_bAtkTried) {
        // Kept until the bridge starts (PumpAccessibility).
        if (tree.title.empty() && tree.buttons.empty()) {
            m_waitingTrees.erase(window);
            m_waitingFocus.erase(window);
        } else {
            m_waitingTrees[window] = tree;
        }
        return;
    }
    if (!m_atk)
        return;
    std::vector<AtkBridge::Button> buttons;
    for (const AccessibleButton& b : tree.buttons)
        buttons.push_back(AtkBridge::Button{b.name, b.rcBounds});
    m_atk->Publish(window, tree.title, buttons);
}

void SdlBackend::SetAccessibleFocus(BackendWindow window, int nButton) {
    if (!m_bAtkTried && m_waitingTrees.count(window) != 0)
        m_waitingFocus[window] = nButton;
    if (m_atk)
        m_atk->Focus(window, nButton);
}

void SdlBackend::Announce(BackendWindow window, const std::string& text) {
    if (m_atk)
        m_atk->Announce(window, text);
}

BackendWindow SdlBackend::InputWindow() const {
    if (SDL_Window* focus = SDL_GetKeyboardFocus()) {
        BackendWindow w = Find(SDL_GetWindowID(focus));
        if (w != kNoBackendWindow)
            return w;
    }
    return m_windows.empty() ? kNoBackendWindow : m_windows.rbegin()->first;
}

void SdlBackend::QueueGamepadKeys(const std::vector<GamepadKey>& keys) {
    if (keys.empty())
        return;
    BackendWindow window = InputWindow();
    if (window == kNoBackendWindow)
        return;
    for (const GamepadKey& k : keys) {
        BackendEvent ev;
        ev.type = BackendEvent::kKeyDown;
        ev.window = window;
        ev.key = k.key;
        ev.bShift = k.bShift;
        m_pending.push_back(ev);
    }
}

RECT SdlBackend::ScreenRect() {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0)
        return RECT{0, 0, 640, 480};
    return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
}

RECT SdlBackend::WorkArea() {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0)
        return ScreenRect();
    return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
}

FrameMetrics SdlBackend::GetFrameMetrics() {
    if (!m_bMetricsKnown) {
        m_bMetricsKnown = true;
        // Ask the window manager how it decorates a small probe window; with
        // no window manager the query fails and nothing is decorated.
        SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                             16, 16, SDL_WINDOW_HIDDEN);
        if (probe != NULL) {
            int top = 0, left = 0, bottom = 0, right = 0;
            if (SDL_GetWindowBordersSize(probe, &top, &left, &bottom, &right) == 0 &&
                top > bottom) {
                m_metrics.cxDlgFrame = left;
                m_metrics.cyDlgFrame = bottom;
                m_metrics.cyCaption = top - bottom;
            }
            SDL_DestroyWindow(probe);
        }
    }
    return m_metrics;
}

BackendWindow SdlBackend::CreateWindow(const WindowPlacement& placement) {
    if (placement.cxSurface <= 0 || placement.cySurface <= 0)
        return kNoBackendWindow;
    int x, y;
    SurfaceOrigin(placement, &x, &y);
    Uint32 flags = SDL_WINDOW_HIDDEN | (placement.bDecorated ? 0 : SDL_WINDOW_BORDERLESS) |
                   (placement.bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* w = SDL_CreateWindow(placement.title.c_str(), x, y, placement.cxSurface,
                                     placement.cySurface, flags);
    if (w == NULL)
        return kNoBackendWindow;
    BackendWindow id = m_nextId++;
    m_windows[id] = w;
    m_presented[id] = false;
    m_scales[id] = placement.nScale;
    return id;
}

void SdlBackend::SurfaceOrigin(const WindowPlacement& placement, int* px, int* py) const {
    // SDL places the surface; the desktop adds its decorations around it.
    *px = placement.rcWindow.left;
    *py = placement.rcWindow.top;
    if (placement.bDecorated) {
        *px += m_metrics.cxDlgFrame;
        *py += m_metrics.cyDlgFrame + m_metrics.cyCaption;
    }
}

void SdlBackend::PlaceWindow(BackendWindow window, const WindowPlacement& placement) {
    SDL_Window* w = Window(window);
    if (w == NULL || placement.cxSurface <= 0 || placement.cySurface <= 0)
        return;
    int x, y;
    SurfaceOrigin(placement, &x, &y);
    SDL_SetWindowSize(w, placement.cxSurface, placement.cySurface);
    SDL_SetWindowPosition(w, x, y);
    SDL_SetWindowTitle(w, placement.title.c_str());
    m_scales[window] = placement.nScale;
}

SDL_Window* SdlBackend::Window(BackendWindow window) const {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? NULL : it->second;
}

BackendWindow SdlBackend::Find(uint32_t sdlWindowId) const {
    for (const auto& w : m_windows)
        if (SDL_GetWindowID(w.second) == sdlWindowId)
            return w.first;
    return kNoBackendWindow;
}

void SdlBackend::ShowWindow(BackendWindow window, bool bShow) {
    if (SDL_Window* w = Window(window)) {
        if (bShow) {
            SDL_ShowWindow(w);
            SDL_RaiseWindow(w);
        } else {
            SDL_HideWindow(w);
        }
    }
}

void SdlBackend::DestroyWindow(BackendWindow window) {
    auto it = m_windows.find(window);
    if (it != m_windows.end()) {
        SDL_DestroyWindow(it->second);
        m_windows.erase(it);
        m_presented.erase(window);
        m_scales.erase(window);
        m_waitingTrees.erase(window);
        m_waitingFocus.erase(window);
    }
}

void SdlBackend::Present(BackendWindow window, const DWORD* pPixels, int cx, int cy) {
    SDL_Window* w = Window(window);
    if (w == NULL || pPixels == NULL)
        return;
    SDL_Surface* surface = SDL_GetWindowSurface(w); // cached by SDL: no allocation per frame
    if (surface == NULL)
        return;
    int width = cx < surface->w ? cx : surface->w;
    int height = cy < surface->h ? cy : surface->h;
    if (width > 0 && height > 0) {
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        if (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
            surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
            // Our 0x00RRGGBB pixels are this format already: plain row copies.
            for (int y = 0; y < height; ++y)
                std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                            pPixels + static_cast<size_t>(y) * cx, static_cast<size_t>(width) * 4);
        } else {
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, pPixels, cx * 4,
                              surface->format->format, surface->pixels, surface->pitch);
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurface(w);
    m_presented[window] = true;
}

DWORD* SdlBackend::BeginPresent(BackendWindow window, int cx, int cy, int* pPitch) {
    SDL_Window* w = Window(window);
    if (w == NULL)
        return NULL;
    SDL_Surface* surface = SDL_GetWindowSurface(w);
    // Written in place only when it is our pixel format and size; otherwise
    // the window layer converts through Present.
    if (surface == NULL || surface->w != cx || surface->h != cy || (surface->pitch % 4) != 0 ||
        (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
         surface->format->format != SDL_PIXELFORMAT_ARGB8888))
        return NULL;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return NULL;
    m_locked = surface;
    *pPitch = surface->pitch / 4;
    return static_cast<DWORD*>(surface->pixels);
}

void SdlBackend::EndPresent(BackendWindow window) {
    SDL_Window* w = Window(window);
    if (m_locked != NULL && SDL_MUSTLOCK(m_locked))
        SDL_UnlockSurface(m_locked);
    m_locked = NULL;
    if (w != NULL) {
        SDL_UpdateWindowSurface(w);
        m_presented[window] = true;
    }
}

double SdlBackend::DisplayScaleFactor() {
    // The display's own density; the X server reports what the desktop set
    // (its font DPI) or what the monitor's size gives.
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) != 0 || !(hdpi > 0))
        return 0.0;
    return hdpi / 96.0;
}

int64_t SdlBackend::Now() {
    return static_cast<int64_t>(SDL_GetTicks64());
}

BackendEvent SdlBackend::WaitEvent(int64_t deadline) {
    std::vector<GamepadKey> padKeys;
    for (;;) {
        PumpAccessibility();
        if (!m_pending.empty()) {
            BackendEvent ev = m_pending.front();
            m_pending.pop_front();
            return ev;
        }
        SDL_Event e;
        int got;
        // While a sound plays, wake when it has run out to stop the audio
        // device, so that an idle launcher wakes for nothing at all; while
        // a pad's direction is held, wake for its repeat.
        int64_t audioEnd = m_audio.PlayingUntil(Now());
        int64_t until =
            audioEnd >= 0 && (deadline < 0 || audioEnd < deadline) ? audioEnd : deadline;
        int64_t repeat = m_gamepads ? m_gamepads->NextRepeat() : -1;
        if (repeat >= 0 && (until < 0 || repeat < until))
            until = repeat;
        if (until < 0) {
            got = SDL_WaitEvent(&e);
        } else {
            int64_t wait = until - Now();
            if (wait <= 0)
                got = SDL_PollEvent(&e);
            else
                got = SDL_WaitEventTimeout(&e,
                                           wait > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(wait));
        }
        if (!got) {
            if (m_gamepads) {
                padKeys.clear();
                m_gamepads->Tick(Now(), &padKeys);
                QueueGamepadKeys(padKeys);
                if (!m_pending.empty())
                    continue;
            }
            if (deadline >= 0 && Now() >= deadline)
                return BackendEvent{};
            continue; // woken early, or for the audio device: nothing for us
        }
        if (m_atk && e.type == m_wakeEvent)
            continue; // the screen reader asked: answered at the top
        padKeys.clear();
        if (m_gamepads && m_gamepads->Handle(e, Now(), &padKeys)) {
            QueueGamepadKeys(padKeys);
            if (!m_pending.empty())
                continue;
            if (deadline >= 0 && Now() >= deadline)
                return BackendEvent{};
            continue;
        }
        BackendEvent ev;
        switch (e.type) {
        case SDL_QUIT:
            ev.type = BackendEvent::kQuit;
            return ev;
        case SDL_WINDOWEVENT:
            ev.window = Find(e.window.windowID);
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                ev.type = BackendEvent::kCloseRequest;
                return ev;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED && m_presented.count(ev.window) != 0 &&
                m_presented[ev.window]) {
                // The window's surface still holds the last picture: shown
                // again here, with no repaint and no new enlargement.
                if (SDL_Window* w = Window(ev.window))
                    SDL_UpdateWindowSurface(w);
                break;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // A new size drops the surface: the next picture is painted anew.
                if (ev.window != kNoBackendWindow)
                    m_presented[ev.window] = false;
                ev.type = BackendEvent::kExpose;
                return ev;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                ev.type = BackendEvent::kClick;
                ev.window = Find(e.button.windowID);
                ev.x = e.button.x;
                ev.y = e.button.y;
                return ev;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT) != 0) {
                ev.type = BackendEvent::kCloseRequest;
                ev.window = Find(e.key.windowID);
                return ev;
            }
            if (UINT vk = VirtualKey(e.key.keysym.scancode)) {
                ev.type = BackendEvent::kKeyDown;
                ev.window = Find(e.key.windowID);
                ev.key = vk;
                ev.bShift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                return ev;
            }
            break;
        default:
            break;
        }
        if (deadline >= 0 && Now() >= deadline)
            return BackendEvent{};
    }
}

int SdlBackend::ShowMessageBox(BackendWindow owner, const std::string& text,
                               const std::string& caption, UINT type) {
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    if ((type & MB_TYPEMASK) == MB_OKCANCEL) {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
        count = 2;
    } else {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                          SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                      IDOK, "OK"};
        count = 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != NULL && std::strcmp(driver, "x11") == 0) {
        if (Display* display = XOpenDisplay(NULL)) {
            XID xOwner = 0;
            int nScale = std::max(1, static_cast<int>(std::floor(DisplayScaleFactor())));
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (SDL_Window* w = Window(owner)) {
                if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11)
                    xOwner = info.info.x11.window;
                auto it = m_scales.find(owner);
                if (it != m_scales.end())
                    nScale = it->second;
            }
            std::vector<std::string> labels = {"OK"};
            if (count == 2)
                labels.push_back("Cancel");
            // A box is when a screen reader is needed most: the bridge
            // starts now if it has not.
            if (!m_bAtkTried)
                StartAccessibility();
            if (m_atk)
                m_atk->BeginAlert(caption, text);
            std::function<void()> pump;
            if (m_atk)
                pump = [this] { m_atk->Pump(); };
            const int pressed =
                ShowX11MessageBox(display, xOwner, caption, text, labels, nScale, pump);
            if (m_atk)
                m_atk->EndAlert();
            XCloseDisplay(display);
            if (pressed >= 0)
                return buttons[pressed].buttonid;
        }
    }
    SDL_MessageBoxData data;
    SDL_zero(data);
    UINT icon = type & 0xF0;
    data.flags = icon == MB_ICONSTOP          ? SDL_MESSAGEBOX_ERROR
                 : icon == MB_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING
                                              : SDL_MESSAGEBOX_INFORMATION;
    data.window = Window(owner);
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int pressed = IDOK;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0)
        pressed = count == 2 ? IDCANCEL : IDOK;
    return pressed;
}
