// brino's command line:
//     brino [--scale N|auto] [--fullscreen] [--mute] [--dry-run]
//           [--memory-limit SIZE] [--lang LANG] [--cache DIR] [DIR|IMAGE]
//     brino [--cache DIR] --forget IMAGE
//     brino --help | --version
// parsed with CLI11 into LaunchOptions, and the change into DIR.
//
// Decisions:
// - --help, --version and mistakes (an unknown option, a bad scale, two
//   directories) are answered as every program of the project answers them
//   (platform/CommandLineReader.h), with the statuses of
//   platform/ExitStatus.h. Nothing here opens a window.
// - A DIR that does not exist or cannot be entered is one line on standard
//   error, "brino: cannot enter DIR: REASON", and exit status 2.
// - --scale takes 1 to 8 or "auto" (the default). With --fullscreen the
//   picture is drawn at the largest scale that fits the screen; a --scale N
//   given as well is the most it may use.
// - --lang takes the languages to pick the screen's names in, best first
//   (launcher/core/UserLanguage.h); the user's own otherwise.
// - --memory-limit takes the memory budget of decoded pictures as bytes, or
//   with K, M or G (512M, 4G); at least 1 byte, at most what the build can
//   address (launcher/core/MemoryBudget.h).
// - IMAGE, a disc image (.iso, or a .cue with its BIN), is read in place
//   (DiscImageFolder.h); when a program is to start from it, it is mounted
//   or unpacked into the cache (--cache names another folder). --forget
//   deletes the unpacked folder again.
// - Options are added in one place each (AddOptions), so a further one is
//   one more line there and one more member here.
#pragma once

#include "platform/ExitStatus.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct LaunchOptions {
    int nScale = 0; // 1 to 8; 0: auto
    bool bFullScreen = false;
    bool bMute = false;
    bool bDryRun = false;
    uint64_t nMemoryLimit = 0;          // bytes; 0: the default budget
    std::string dataDir;                // empty: the current directory
    std::string cacheDir;               // empty: the default disc cache
    bool bForget = false;               // delete dataDir's (an image's) cached folder
    std::vector<std::string> languages; // --lang, best first; empty: the user's
};

// Fills *pOptions. Empty when the launcher is to run; otherwise the exit
// status when the program ends here (help, version: kExitOk; a mistake:
// kExitUsage), having written what it says to `out` (help, version) or
// `err` (mistakes).
EarlyExit ParseCommandLine(int argc, const char* const* argv, LaunchOptions* pOptions,
                           std::ostream& out, std::ostream& err);

// Changes into the options' data directory, if one was given; for a disc
// image, into its unpacked folder (see DiscImageFolder.h). Empty to go on,
// or the exit status after one line on `err`.
EarlyExit EnterDataDirectory(const LaunchOptions& options, std::ostream& err);
