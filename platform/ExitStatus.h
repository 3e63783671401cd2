// The exit statuses of brino and its tools, and what a step that may end a
// program early gives back.
//
// Every program means the same by each status, so that a script can tell a
// run that found something wrong from a line it was given wrongly:
// - 0: done as asked;
// - 1: the run failed or found problems (a message box, a failed build,
//   damaged entries); the program says what;
// - 2: a usage mistake: an unknown option or command, a missing or bad
//   argument. brino, brino-check and brino-pak's readers also end with it
//   when the directory, image or archive named on the line cannot be read;
//   brino-make, whose input is the project it is asked to work on, says 1
//   for that (its pages document each case).
#pragma once

#include <optional>

enum ExitStatus : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// A step before a program's work (reading its line, entering its directory):
// empty to go on, or the status to end the program with, having said why.
using EarlyExit = std::optional<int>;
