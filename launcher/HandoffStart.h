// The one step of the hand-off that starts what the start plan says, and its
// dry run: with the dry run on, everything up to this step happens as usual
// (the change of directory and its message included) and this step, instead
// of starting anything, prints on standard output
//     would start: KIND PATH in DIRECTORY
// after which the screen closes as after a real start. A script can so check
// a data directory without starting anything.
//
// Decisions:
// - KIND is the start plan's kind ("program", "windows-program",
//   "document", "link"); PATH the host path the start would use, absolute,
//   or the link itself; DIRECTORY the directory it would run in, "-" for a
//   link.
// - A file that would not be found is still described, by the path it was
//   looked for at in the current directory; the dry run says what was asked
//   for and shows no "Cannot start" box.
#pragma once

#include "launcher/StartPlan.h"
#include "platform/WinTypes.h"

void SetHandoffDryRun(BOOL bDryRun);
BOOL IsHandoffDryRun();

// Carries out a plan that has no problem through the desktop: StartProcess,
// or OpenDocument for the shell's open. False with errno set when the start
// failed.
bool StartPlanned(const StartPlan& plan);

// "would start: KIND PATH in DIRECTORY" on standard output.
void PrintDryRun(const StartPlan& plan);
