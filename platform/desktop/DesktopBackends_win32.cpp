// The desktops of the Windows build: the native desktop.

#include "platform/desktop/DesktopBackends.h"

#include "platform/win32/Win32Backend.h"

namespace {

std::unique_ptr<Backend> OpenWin32(std::string* pError) {
    return Win32Backend::Create(pError);
}

} // namespace

std::vector<DesktopBackend> DesktopBackends() {
    return {DesktopBackend{"win32", OpenWin32}};
}
