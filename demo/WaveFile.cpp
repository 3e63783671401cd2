/*
 * Turns a list of tones into samples and stores samples as a wave file. Synthesize adds the tones
 * up in floating point, so overlapping notes mix, and only then limits and rounds to 16 bits.
 * WriteWave puts a 44-byte header before those samples, and must be given the same rate, or the
 * pitch changes.
 */
#include "demo/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace demo {

std::vector<short> Synthesize(const std::vector<Tone>& tones, int rate) {
    double end = 0;
    for (const Tone& t : tones)
        end = std::max(end, t.start + t.length);
    // The extra sample means that even an empty list yields one silent sample.
    std::vector<double> mix(static_cast<size_t>(end * rate) + 1, 0.0);
    const double kPi = 3.14159265358979323846;
    for (const Tone& t : tones) {
        size_t first = static_cast<size_t>(t.start * rate);
        size_t count = static_cast<size_t>(t.length * rate);
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            double s = static_cast<double>(i) / rate;
            double attack = std::min(1.0, s / 0.004);
            // The volume falls to exp(-5), under 1 percent, by the tone's end, so it stops without
            // a click.
            double decay = std::exp(-5.0 * s / t.length);
            // A touch of the octave makes the tone bell-like rather than a beep.
            double wave =
                std::sin(2 * kPi * t.frequency * s) + 0.3 * std::sin(4 * kPi * t.frequency * s);
            // Dividing by 1.3, the sum of both sine weights, keeps one tone within its volume.
            mix[first + i] += t.volume * attack * decay * wave / 1.3;
        }
    }
    std::vector<short> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<short>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32000));
    return out;
}

namespace {
void Put32(std::ofstream& f, uint32_t v) {
    char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    f.write(b, 4);
}
void Put16(std::ofstream& f, uint16_t v) {
    char b[2] = {char(v), char(v >> 8)};
    f.write(b, 2);
}
} // namespace

bool WriteWave(const std::string& path, const std::vector<short>& samples, int rate) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The size excludes the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the data
    // chunk's header make 36.
    Put32(f, 36 + data);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, 1); // mono
    Put32(f, static_cast<uint32_t>(rate));
    Put32(f, static_cast<uint32_t>(rate) * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, data);
    for (short s : samples)
        Put16(f, static_cast<uint16_t>(s));
    return static_cast<bool>(f);
}

} // namespace demo
