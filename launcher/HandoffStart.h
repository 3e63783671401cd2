// The one step of the hand-off that starts the chosen program, and its dry
// run: with the dry run on, everything up to this step happens as usual
// (the change of directory and its message included) and this step, instead
// of starting anything, prints on standard output
//     would start: KIND PATH in DIRECTORY
// after which the screen closes as after a real start. A script can so check
// a data directory without starting anything.
//
// Decisions:
// - KIND is "program" (what the hand-off starts today); PATH is the host
//   path the start would use, made absolute; DIRECTORY is the directory it
//   would run in, "-" for kinds that run in none of their own.
// - A program that would not be found is still described, by the path it
//   would have been looked for at in the current directory: the real start
//   would fail silently, the dry run says what was asked for.
#pragma once

#include "platform/WinTypes.h"

#include <string>

// What starting pszFile from the current directory would do.
struct StartPlan {
    std::string kind;      // "program"
    std::string path;      // host path
    std::string directory; // host path, or "-" when the kind runs in none
};

void SetHandoffDryRun(BOOL bDryRun);
BOOL IsHandoffDryRun();

StartPlan PlanStart(const char* pszFile);
// "would start: KIND PATH in DIRECTORY"
std::string DescribeStart(const StartPlan& plan);

// Starts pszFile (name as file and argv[0], no wait) as the hand-off does,
// or, in a dry run, prints DescribeStart's line. The result of a real start
// is not looked at.
void StartChosenProgram(const char* pszFile);
