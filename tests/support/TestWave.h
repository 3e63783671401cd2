// Wave files for tests: a canonical 44-byte header, then `dataBytes` bytes
// of a quiet square wave. The header's fields sit at fixed offsets, so a
// test spoils one with PatchLe (offsets below).
#pragma once

#include <cstdint>
#include <string>

namespace test_wave {

const size_t kFormatTag = 20, kChannels = 22, kRate = 24, kByteRate = 28, kBlockAlign = 32,
             kBits = 34, kDataSize = 40, kData = 44;

// A PCM file (or `format`, with the same 16-byte format chunk) of
// `channels` channels of `bits` bits at `rate` Hz.
std::string Bytes(uint32_t rate, int channels, int bits, uint32_t dataBytes, int format = 1);
// Mono 16-bit PCM at 22050 Hz lasting `ms` milliseconds.
std::string Milliseconds(int ms);
// Writes `value` little-endian in `n` bytes at `offset`.
void PatchLe(std::string* pBytes, size_t offset, uint32_t value, int n);

} // namespace test_wave
