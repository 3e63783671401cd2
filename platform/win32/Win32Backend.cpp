// Win32Backend: our types to the desktop's plain ones and back.

#include "platform/win32/Win32Backend.h"

#include "platform/win32/Win32Desktop.h"

namespace {

RECT ToRect(const win32::Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

win32::Rect FromRect(const RECT& r) {
    return win32::Rect{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                       static_cast<int>(r.bottom)};
}

} // namespace

std::unique_ptr<Win32Backend> Win32Backend::Create(std::string* pError) {
    std::unique_ptr<win32::Desktop> desktop = win32::Desktop::Open(pError);
    if (!desktop)
        return nullptr;
    return std::unique_ptr<Win32Backend>(new Win32Backend(std::move(desktop)));
}

Win32Backend::Win32Backend(std::unique_ptr<win32::Desktop> desktop)
    : m_desktop(std::move(desktop)) {}

Win32Backend::~Win32Backend() = default;

RECT Win32Backend::ScreenRect() {
    return ToRect(m_desktop->Screen());
}

RECT Win32Backend::WorkArea() {
    return ToRect(m_desktop->WorkArea());
}

FrameMetrics Win32Backend::GetFrameMetrics() {
    win32::FrameSizes f = m_desktop->Frame();
    return FrameMetrics{f.cxDlgFrame, f.cyDlgFrame, f.cyCaption};
}

BackendWindow Win32Backend::CreateWindow(const WindowPlacement& placement) {
    return m_desktop->OpenWindow(FromRect(placement.rcWindow), placement.cxSurface,
                                 placement.cySurface, placement.bDecorated, placement.title);
}

void Win32Backend::ShowWindow(BackendWindow window, bool bShow) {
    m_desktop->Show(window, bShow);
}

void Win32Backend::PlaceWindow(BackendWindow window, const WindowPlacement& placement) {
    m_desktop->Place(window, FromRect(placement.rcWindow), placement.cxSurface, placement.cySurface,
                     placement.bDecorated, placement.title);
}

void Win32Backend::DestroyWindow(BackendWindow window) {
    m_desktop->Close(window);
}

void Win32Backend::Present(BackendWindow window, const DWORD* pPixels, int cx, int cy) {
    m_desktop->Present(window, pPixels, cx, cy);
}

int64_t Win32Backend::Now() {
    return m_desktop->Now();
}

BackendEvent Win32Backend::WaitEvent(int64_t deadline) {
    win32::Input in = m_desktop->Wait(deadline);
    BackendEvent ev;
    ev.window = in.window;
    ev.x = in.x;
    ev.y = in.y;
    switch (in.kind) {
    case win32::Input::kClick:
        ev.type = BackendEvent::kClick;
        break;
    case win32::Input::kClose:
        ev.type = BackendEvent::kCloseRequest;
        break;
    case win32::Input::kQuit:
        ev.type = BackendEvent::kQuit;
        break;
    case win32::Input::kNone:
        ev.type = BackendEvent::kTimeout;
        break;
    }
    return ev;
}

int Win32Backend::ShowMessageBox(BackendWindow owner, const std::string& text,
                                 const std::string& caption, UINT type) {
    return m_desktop->Alert(owner, text, caption, type);
}

bool Win32Backend::PlayWave(const std::string& hostPath) {
    return m_desktop->PlayWave(hostPath);
}

void Win32Backend::PlayDefaultSound() {
    m_desktop->PlayDefault();
}

void Win32Backend::StopSound() {
    m_desktop->StopSound();
}
