#include "platform/ProcessLife.h"

#include <windows.h>

unsigned long CurrentProcessId() {
    return GetCurrentProcessId();
}

bool ProcessHasEnded(unsigned long pid) {
    // SYNCHRONIZE is all the wait needs.
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (h == NULL)
        // No such id; any other refusal (access) is a process that runs.
        return GetLastError() == ERROR_INVALID_PARAMETER;
    // An ended process lives on as an object while a handle to it is open.
    const bool ended = WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    CloseHandle(h);
    return ended;
}
