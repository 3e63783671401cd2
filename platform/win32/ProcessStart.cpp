// Starting a program that outlives its starter, on Windows: the run-time
// library's _spawnv in _P_NOWAIT mode (see win32::SpawnNoWait). A Windows
// process never waits on its parent, so nothing needs detaching; the
// process handle is closed at once and the program's id returned.

#include "platform/window/ProcessStart.h"

#include "platform/win32/Win32Runtime.h"

intptr_t StartDetachedProcess(const std::string& hostPath, const std::vector<std::string>& argv) {
    return win32::SpawnNoWait(hostPath, argv);
}
