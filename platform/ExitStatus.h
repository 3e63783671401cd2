// The exit statuses of brino and its tools, and what a step that may end a
// program early gives back.
//
// Every program means the same by each status, so that a script can tell a
// run that found something wrong from a line it was given wrongly:
// - 0: done as asked;
// - 1: the run failed or found problems (a message box, a failed build,
//   damaged entries); the program says what;
// - 2: a usage mistake, or input named on the line that cannot be read (a
//   missing directory, an unreadable image or configuration).
#pragma once

#include <optional>

enum ExitStatus : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// A step before a program's work (reading its line, entering its directory):
// empty to go on, or the status to end the program with, having said why.
using EarlyExit = std::optional<int>;
