// The run-time library's directory change and process spawn, as the hand-off
// uses them.
//
// - _chdir: 0 on success, -1 (errno set) on failure; an empty or NULL name
//   fails. Paths go through ResolveDosPath.
// - _spawnlp: only _P_NOWAIT (the launcher never waits). The name is looked
//   for in the current directory first and then, when it has no path part,
//   along PATH; backslashes separate its parts. The arguments are passed as
//   given (argv[0] included), with no shell. Returns the new process's id,
//   or -1 with errno set (ENOENT not found, EACCES not executable, EINVAL a
//   mode other than _P_NOWAIT). The start itself goes through the installed
//   Backend, so a headless session records it.
#pragma once

#include "platform/window/WindowTypes.h"

#include <string>

int _chdir(const char* dirname);
intptr_t _spawnlp(int mode, const char* cmdname, const char* arg0, ...);

// The host path _spawnlp would start for `cmdname`, or empty with errno set.
std::string FindProgram(const char* cmdname);
