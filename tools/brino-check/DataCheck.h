// What brino-check finds in a launcher data directory: the configuration as
// the launcher reads it (same readers, same code), the message boxes the
// reading would show, and the problems that would stop or spoil a run.
#pragma once

#include "launcher/core/LaunchConfig.h"
#include "launcher/core/MemoryBudget.h"
#include "launcher/core/StartPlan.h"

#include <cstdint>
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
    // The memory budget of decoded pictures to check against, and what the
    // frames' entry headers declare they decode to.
    uint64_t memoryBudget = DefaultPictureBudget();
    bool bDecodedSizeKnown = false; // every slot's header could be read
    uint64_t decodedSize = 0;       // over the slots whose header could be read
    // The sounds that play, and what they hold (launcher/core/SoundBudget.h).
    int nSounds = 0;
    uint64_t soundBytes = 0;
};

// Checks both sound files as the launcher's sound call judges them and adds
// up what those that play hold, for the budget.
void CheckSounds(DataCheckReport& report);

// Adds up what the frame table's entries declare they decode to, as the view
// does before loading, and reports a sum over the budget with the sounds'
// share (CheckSounds runs first). True when the
// frames may be loaded one by one to check them; false when the sum alone
// is over the budget (the launcher decodes nothing then, and neither should
// the check: its time would grow with the declared sizes).
bool CheckDecodedSize(DataCheckReport& report);

// Checks the data directory that is the current directory. Throws
// CFileException when the configuration file cannot be opened or read.
void CheckCurrentDataDir(DataCheckReport& report);
