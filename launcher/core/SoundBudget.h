// The sounds' share of the memory budget: what the two wave files of the
// configuration hold while they may play (platform/WaveHeader.h: the
// larger of the file's samples and the samples as played), read from
// their headers before anything is decoded.
//
// Decisions:
// - A file named on both sound lines is counted once: it is kept once.
// - A file that is missing or that the wave reader refuses counts nothing:
//   it never plays (the sound call reports why when it would).
#pragma once

#include "launcher/core/LaunchConfig.h"

#include <cstdint>

struct SoundSizes {
    int nSounds = 0;    // distinct files that play
    uint64_t bytes = 0; // what they hold together
};

SoundSizes AddUpSoundSizes(const CLaunchConfig& config);
