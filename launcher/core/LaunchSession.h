// What one run of the launcher is told from outside the data (the command
// line) and what it reports back beyond the message boxes. The application
// owns one; the view reads it through its frame (launcher/LaunchSessionHost.h)
// and a view without one runs with the defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LaunchSession {
    // The memory budget of decoded pictures (MemoryBudget.h); 0: the default.
    uint64_t nPictureBudget = 0;
    // The hand-off describes the start on standard output instead of
    // starting (launcher/HandoffStart.h).
    bool bDryRun = false;
    // Set by a dry run whose start would fail: the exit status says so too.
    bool bDryRunFailed = false;
    // The languages to pick the screen's names in, best first (--lang);
    // empty: the user's (UserLanguage.h).
    std::vector<std::string> languages;
    // Where a disc image read in place is unpacked when a program is to
    // start from it (--cache); empty: the default (platform/DiscCache.h).
    std::string discCacheDir;

    // nPictureBudget, or DefaultPictureBudget() when it is 0.
    uint64_t PictureBudget() const;
};
