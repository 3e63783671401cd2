// The real desktop on Windows: the Backend seam over win32::Desktop. The
// window layer's placement rule (centred in SPI_GETWORKAREA, borders and
// caption from GetSystemMetrics) reaches a real WS_CAPTION | WS_SYSMENU
// window; its pixels are shown with SetDIBitsToDevice; the wait for input
// or a deadline is MsgWaitForMultipleObjectsEx; message boxes are the
// system's; wave files play through sndPlaySound; programs start through
// the run-time library's _spawnv (the Backend default).
//
// The adapter speaks our own types; win32::Desktop speaks the system's
// behind plain ones, so windows.h never meets our headers. Only the backend
// choice (platform/desktop) opens it, so the adapter class stays in
// Win32Backend.cpp.
#pragma once

#include "platform/window/Backend.h"

#include <memory>
#include <string>

// NULL (and *pError) when the desktop cannot be used.
std::unique_ptr<Backend> OpenWin32Backend(std::string* pError);
