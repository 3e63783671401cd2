// Test wave files: see TestWave.h.
#include "tests/support/TestWave.h"

namespace test_wave {

void PatchLe(std::string* pBytes, size_t offset, uint32_t value, int n) {
    // Writing past the end grows the string, zero-filled. n must not exceed 4, the width of value.
    if (pBytes->size() < offset + n)
        pBytes->resize(offset + n);
    for (int i = 0; i < n; ++i)
        (*pBytes)[offset + i] = static_cast<char>(value >> (8 * i));
}

std::string Bytes(uint32_t rate, int channels, int bits, uint32_t dataBytes, int format) {
    std::string b = "RIFF....WAVEfmt ....................data....";
    const uint32_t align = uint32_t(channels) * uint32_t((bits + 7) / 8);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    PatchLe(&b, 4, 36 + dataBytes, 4);
    PatchLe(&b, 16, 16, 4); // format chunk size
    PatchLe(&b, kFormatTag, uint32_t(format), 2);
    PatchLe(&b, kChannels, uint32_t(channels), 2);
    PatchLe(&b, kRate, rate, 4);
    PatchLe(&b, kByteRate, rate * align, 4);
    PatchLe(&b, kBlockAlign, align, 2);
    PatchLe(&b, kBits, uint32_t(bits), 2);
    PatchLe(&b, kDataSize, dataBytes, 4);
    b.reserve(kData + dataBytes);
    // The level flips every 100 bytes, which is 50 samples of 16-bit mono.
    for (uint32_t i = 0; i < dataBytes; ++i)
        b.push_back(static_cast<char>((i / 100) % 2 ? 0x08 : 0xF8));
    return b;
}

std::string Milliseconds(int ms) {
    // Doubling comes last so that the size stays a whole number of samples: 40 ms gives 882
    // samples, 1764 bytes. The 32-bit product holds up to about 194 seconds.
    return Bytes(22050, 1, 16, uint32_t(22050) * uint32_t(ms) / 1000 * 2);
}

} // namespace test_wave
