// What brino-check finds in a launcher data directory: the configuration as
// the launcher reads it (same readers, same code), the message boxes the
// reading would show, and the problems that would stop or spoil a run.
#pragma once

#include "launcher/LaunchConfig.h"
#include "launcher/StartPlan.h"

#include <string>
#include <vector>

struct DataCheckReport {
    CLaunchConfig config;
    // How many button records the launcher reads: min(N, MAX_BUTTONS), >= 0.
    int nButtonsRead = 0;
    // How each button read would start, in file order.
    std::vector<StartPlan> starts;
    std::vector<std::string> messages;
    std::vector<std::string> problems;
};

// Checks the data directory that is the current directory. Throws
// CFileException when the configuration file cannot be opened or read.
void CheckCurrentDataDir(DataCheckReport& report);
