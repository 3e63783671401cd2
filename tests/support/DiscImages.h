// Disc images for tests, made with xorriso from a folder, and BIN/CUE pairs
// made from an ISO image by framing each sector as a raw MODE1/2352 one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Whether xorriso can be run. When it cannot, tests that need it fail,
// unless BRINO_ALLOW_MISSING_TOOLS=1 is set (then they skip).
bool HaveXorriso();
// The guard of such a test, at the top of its body or SetUp.
#define REQUIRE_XORRISO()                                                                          \
    do {                                                                                           \
        if (!HaveXorriso()) {                                                                      \
            const char* allow = std::getenv("BRINO_ALLOW_MISSING_TOOLS");                          \
            if (allow != nullptr && std::strcmp(allow, "1") == 0)                                  \
                GTEST_SKIP() << "xorriso missing";                                                 \
            FAIL() << "xorriso is needed (scripts/install-deps.sh)";                               \
        }                                                                                          \
    } while (0)
// Makes IMAGE from the folder SOURCE with xorriso's mkisofs emulation;
// OPTIONS are added as written ("-J", "-R", "-iso-level 1", "-V LABEL").
// Returns false (with xorriso's output on stderr) when it fails.
bool MakeIso(const std::string& source, const std::string& image, const std::string& options);
// Writes BIN and CUE from the ISO image ISO: sectors of 2048 bytes as they
// are, or of 2352 with sync, header and zeroed error codes.
bool MakeBinCue(const std::string& iso, const std::string& bin, const std::string& cue,
                int sectorSize);
// N bytes that differ from sector to sector and within one, so that a read
// from the wrong place shows: byte i is (i * STEP + i / 2048) & 0xFF.
std::string SectorPattern(size_t n, size_t step);
