// Starting a program that outlives its starter. Each system has its half,
// chosen by CMake: ProcessStart_posix.cpp, ProcessStart_win32.cpp (the
// run-time library's _spawnv in _P_NOWAIT mode; a Windows process never
// waits on its parent, so nothing needs detaching).
//
// Decisions on POSIX:
// - Double fork: the intermediate child forks the program and exits at once;
//   the starter reaps the intermediate, so no zombie is ever left and the
//   program is adopted by init. No SIGCHLD handler is installed, so nothing
//   in the process's own signal handling changes.
// - The program gets its own session (setsid): closing the launcher's
//   terminal or process group does not take it down.
// - Success means exec succeeded: a close-on-exec pipe carries the exec's
//   errno back when it fails, so "not executable" is reported as -1 rather
//   than as a process that dies at once. The wait is for exec only, never
//   for the program.
// - Everything the children need is prepared before fork; between fork and
//   exec only async-signal-safe calls are made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The id of the started program, or -1 with errno set.
intptr_t StartDetachedProcess(const std::string& hostPath, const std::vector<std::string>& argv);
