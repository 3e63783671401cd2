// The real desktop on Windows: the Backend seam over win32::Desktop. The
// window layer's placement rule (centred in SPI_GETWORKAREA, borders and
// caption from GetSystemMetrics) reaches a real WS_CAPTION | WS_SYSMENU
// window; its pixels are shown with SetDIBitsToDevice; the wait for input
// or a deadline is MsgWaitForMultipleObjectsEx; message boxes are the
// system's; wave files play through sndPlaySound; programs start through
// the run-time library's _spawnv (the Backend default).
//
// This file and the window layer speak our own types; win32::Desktop speaks
// the system's behind plain ones, so windows.h never meets our headers.
#pragma once

#include "platform/window/Backend.h"

#include <memory>

namespace win32 {
class Desktop;
}

class Win32Backend : public Backend {
public:
    // NULL (and *pError) when the desktop cannot be used.
    static std::unique_ptr<Win32Backend> Create(std::string* pError);
    ~Win32Backend() override;

    RECT ScreenRect() override;
    RECT WorkArea() override;
    FrameMetrics GetFrameMetrics() override;
    BackendWindow CreateWindow(const WindowPlacement& placement) override;
    void ShowWindow(BackendWindow window, bool bShow) override;
    void PlaceWindow(BackendWindow window, const WindowPlacement& placement) override;
    void DestroyWindow(BackendWindow window) override;
    void Present(BackendWindow window, const DWORD* pPixels, int cx, int cy) override;

    int64_t Now() override;
    BackendEvent WaitEvent(int64_t deadline) override;

    int ShowMessageBox(BackendWindow owner, const std::string& text, const std::string& caption,
                       UINT type) override;

    bool PlayWave(const std::string& hostPath) override;
    void PlayDefaultSound() override;
    void StopSound() override;

private:
    explicit Win32Backend(std::unique_ptr<win32::Desktop> desktop);

    std::unique_ptr<win32::Desktop> m_desktop;
};
