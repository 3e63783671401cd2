// Finding the program a name stands for, as the run-time library's _spawnlp
// does; the hand-off starts what it finds and brino-check reports what it
// does not.
//
// Decisions:
// - The name is looked for relative to the current directory first and
//   then, when it has no directory part, in each directory of PATH; empty
//   entries of PATH are skipped (the current directory was tried first).
// - A match that cannot run reports EACCES (it says more than none); nothing
//   found at all reports ENOENT.
// - What differs by system lives in its half, chosen by CMake
//   (ProgramSearch_posix.cpp, ProgramSearch_win32.cpp): PATH's separator,
//   what counts as a directory part, how a name becomes a host path (a DOS
//   path resolved on POSIX; on Windows a name without an extension is tried
//   with .com, .exe, .bat and .cmd in that order, never bare) and what can
//   run (an executable regular file on POSIX, a regular file on Windows).
#pragma once

#include <string>
#include <vector>

// The host path of the program `cmdname` stands for, or empty with errno
// set.
std::string FindProgram(const char* cmdname);

// The host path of the program `name` (no directory part) along PATH alone,
// its absolute entries only, or empty: for the helper programs the hand-off
// starts (Wine, the opener), which the data's own directories must not be
// able to stand in for.
std::string FindOnPath(const std::string& name);

namespace program_search {

// The separator between PATH's directories.
extern const char kPathListSeparator;
// True when `name` has a directory part of its own: PATH is then not
// searched.
bool HasDirectoryPart(const std::string& name);
// The host paths `name` may stand for in `dir` (empty: the current
// directory), in the order they are tried.
std::vector<std::string> Candidates(const std::string& dir, const std::string& name);
// errno for `hostPath` as a program: 0 when it can be started.
int ProgramError(const std::string& hostPath);

} // namespace program_search
