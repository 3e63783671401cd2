// The desktops of the Windows build: the native desktop.

#include "platform/desktop/DesktopBackends.h"

#include "platform/win32/Win32Backend.h"

std::vector<DesktopBackend> DesktopBackends() {
    return {DesktopBackend{"win32", OpenWin32Backend}};
}
