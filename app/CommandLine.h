// brino's command line:
//     brino [--scale N|auto] [--fullscreen] [--mute] [--dry-run]
//           [--memory-limit SIZE] [--cache DIR] [DIR|IMAGE]
//     brino [--cache DIR] --forget IMAGE
//     brino --help | --version
// parsed with CLI11 into LaunchOptions, and the change into DIR.
//
// Decisions:
// - --help prints the usage on standard output and ends with 0; --version
//   prints "brino X.Y.Z" (the project's one version) and ends with 0. Any
//   mistake (an unknown option, a bad scale, two directories) prints what
//   is wrong and the usage on standard error and ends with 2. Nothing here
//   opens a window.
// - A DIR that does not exist or cannot be entered is one line on standard
//   error, "brino: cannot enter DIR: REASON", and exit status 2.
// - --scale takes 1 to 8 or "auto" (the default). With --fullscreen the
//   picture is drawn at the largest scale that fits the screen; a --scale N
//   given as well is the most it may use.
// - --memory-limit takes the memory budget of decoded pictures as bytes, or
//   with K, M or G (512M, 4G); at least 1 byte, at most what the build can
//   address (launcher/core/MemoryBudget.h).
// - IMAGE, a disc image (.iso, or a .cue with its BIN), is unpacked once
//   into the cache (platform/DiscCache.h; --cache names another folder) and
//   its folder entered as a DIR is. --forget deletes that folder again.
// - Options are added in one place each (AddOptions), so a further one is
//   one more line there and one more member here.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

struct LaunchOptions {
    int nScale = 0; // 1 to 8; 0: auto
    bool bFullScreen = false;
    bool bMute = false;
    bool bDryRun = false;
    uint64_t nMemoryLimit = 0; // bytes; 0: the default budget
    std::string dataDir;       // empty: the current directory
    std::string cacheDir;      // empty: the default disc cache
    bool bForget = false;      // delete dataDir's (an image's) cached folder
};

// ParseCommandLine's result when the launcher is to run.
const int kRunLauncher = -1;
const int kExitUsage = 2;

// Fills *pOptions. Returns kRunLauncher, or the exit status when the
// program ends here (help, version: 0; a mistake: kExitUsage), having
// written what it says to `out` (help, version) or `err` (mistakes).
int ParseCommandLine(int argc, const char* const* argv, LaunchOptions* pOptions, std::ostream& out,
                     std::ostream& err);

// Changes into the options' data directory, if one was given; for a disc
// image, into its unpacked folder (see DiscImageFolder.h). Returns
// kRunLauncher, or the exit status after one line on `err`.
int EnterDataDirectory(const LaunchOptions& options, std::ostream& err);
