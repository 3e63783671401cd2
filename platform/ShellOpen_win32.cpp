// Windows half of ShellOpen: ShellExecuteEx with the "open" verb.
//
// Decisions:
// - SEE_MASK_NOASYNC: the launcher exits right after the hand-off, so the
//   call returns only once the shell has passed the file on.
// - COM is set up first (single-threaded apartment) because shell
//   extensions that open some file types need it; a failure to set it up is
//   not fatal, the shell may still open the file.
// - SEE_MASK_FLAG_NO_UI: the launcher says itself what went wrong, in one
//   message box, instead of the shell's own dialog.

#include "platform/ShellOpen.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cerrno>

intptr_t ShellOpen(const std::string& target) {
    if (target.empty()) {
        errno = ENOENT;
        return -1;
    }
    HRESULT hrCom = ::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = target.c_str();
    info.nShow = SW_SHOWNORMAL;
    BOOL bOk = ::ShellExecuteExA(&info);
    DWORD err = bOk ? 0 : ::GetLastError();
    if (SUCCEEDED(hrCom))
        ::CoUninitialize();
    if (!bOk) {
        switch (err) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            errno = ENOENT;
            break;
        case ERROR_NO_ASSOCIATION:
        case ERROR_DDE_FAIL:
        case ERROR_BAD_EXE_FORMAT: // no association: the shell tried the file itself
            errno = ENOEXEC;
            break;
        case ERROR_ACCESS_DENIED:
            errno = EACCES;
            break;
        default:
            errno = EIO;
            break;
        }
        return -1;
    }
    if (info.hProcess == NULL)
        return 0;
    DWORD id = ::GetProcessId(info.hProcess);
    ::CloseHandle(info.hProcess);
    return static_cast<intptr_t>(id);
}
