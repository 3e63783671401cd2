// The one step of the hand-off that starts what the start plan says, and its
// dry run: with the session's dry run on (LaunchSession.h), everything up to this step happens as
// usual (the change of directory and its message included) and this step, instead of starting
// anything, prints on standard output
//     would start: KIND PATH in DIRECTORY
// after which the screen closes as after a real start. A script can so check
// a data directory without starting anything.
//
// Decisions:
// - KIND is the start plan's kind ("program", "windows-program",
//   "document", "link"); PATH the host path the start would use, absolute,
//   or the link itself; DIRECTORY the directory it would run in, "-" for a
//   link.
// - When the start would fail (no such file, not allowed to run, no Wine or
//   opener, a file name too long), the dry run prints instead
//       cannot start: REASON
//   with the reason the real run's "Cannot start" box would give, shows no
//   box, and the launcher ends with exit status 1 (the hand-off marks the
//   session).
#pragma once

#include "launcher/core/StartPlan.h"

#include <string>

// Carries out a plan that has no problem through the desktop: StartProcess,
// or OpenDocument for the shell's open. False with errno set when the start
// failed.
bool StartPlanned(const StartPlan& plan);

// "would start: KIND PATH in DIRECTORY" on standard output.
void PrintDryRun(const StartPlan& plan);

// "cannot start: REASON" on standard output.
void PrintDryRunFailure(const std::string& reason);
