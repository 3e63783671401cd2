// The run-time library's process spawn, as the hand-off uses it.
//
// _spawnlp: only _P_NOWAIT (the launcher never waits). The program is found
// by FindProgram (platform/ProgramSearch.h: the current directory first,
// then PATH for a name without a directory part). The arguments are passed
// as given (argv[0] included), with no shell. Returns the new process's id,
// or -1 with errno set (ENOENT not found, EACCES not executable, EINVAL a
// mode other than _P_NOWAIT). The start itself goes through the installed
// Backend, so a headless session records it; that is why it lives in the
// window layer while the search and _chdir (platform/CurrentDirectory.h)
// live below it.
#pragma once

#include "platform/window/WindowTypes.h"

intptr_t _spawnlp(int mode, const char* cmdname, const char* arg0, ...);
