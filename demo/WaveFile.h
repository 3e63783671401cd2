// The demo's sound cues, synthesised: short tones with a soft attack and an
// exponential decay, written as 16-bit mono PCM wave files.
#pragma once

#include <string>
#include <vector>

namespace demo {

struct Tone {
    double frequency; // Hz
    double start;     // seconds from the beginning of the file
    double length;    // seconds
    double volume;    // 0 .. 1
};

// Mixes `tones` at `rate` samples per second into 16-bit samples.
std::vector<short> Synthesize(const std::vector<Tone>& tones, int rate);

// Writes a RIFF/WAVE file; false when the file cannot be written.
bool WriteWave(const std::string& path, const std::vector<short>& samples, int rate);

} // namespace demo
