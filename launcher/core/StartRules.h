// The part of the start plan that differs by system: how a file is found
// and what starts it. Each system has its half (StartRules_posix.cpp,
// StartRules_win32.cpp), chosen by CMake.
#pragma once

#include "launcher/core/StartPlan.h"

// The host path of the file the hand-off starts for `pszFile` from the
// current directory, or empty when nothing is there.
std::string FindFileToStart(const char* pszFile);

// Fills kind, with, problem and how to start for the file found at
// `hostPath` (empty when none), named `pszFile` in the program line.
void ChooseFileStarter(StartPlan& plan, const std::string& hostPath, const char* pszFile);

// Fills with, problem and how to start for the link in plan.path.
void ChooseLinkStarter(StartPlan& plan);
