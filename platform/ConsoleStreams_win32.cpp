// A GUI program's streams to its starter's console, when they lead nowhere.

#include "platform/ConsoleStreams.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

namespace {

bool Connected(DWORD which) {
    HANDLE h = ::GetStdHandle(which);
    return h != NULL && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
}

} // namespace

void AttachConsoleStreams() {
    const bool bOut = Connected(STD_OUTPUT_HANDLE);
    const bool bErr = Connected(STD_ERROR_HANDLE);
    if ((bOut && bErr) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!bOut)
        std::freopen("CONOUT$", "w", stdout);
    if (!bErr)
        std::freopen("CONOUT$", "w", stderr);
}
