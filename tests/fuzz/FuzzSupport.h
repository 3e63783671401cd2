// Helpers shared by the fuzz targets: a property check that names what broke
// before aborting (libFuzzer then keeps the input as a crash), the output
// capacity a decoder target takes from the front of its input, and scratch
// files on a memory file system for targets whose code reads files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond);       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzz {

// How a decoder target sizes its output block. The first three input bytes
// choose: with bit 0 of byte 0 set, bytes 1-2 give the capacity (0..4095:
// larger blocks only repeat what these exercise, and cost every run);
// otherwise the capacity is the stream's full decoded length less byte 1 % 4,
// so that blocks exactly as large as the stream, and slightly too small, are
// tried as often as arbitrary ones.
struct CapacityChoice {
    bool bExplicit;
    size_t nExplicit;
    size_t nShortBy;
};

const size_t kCapacityHeader = 3;

inline CapacityChoice ReadCapacityChoice(const uint8_t* data) {
    CapacityChoice c;
    c.bExplicit = (data[0] & 1) != 0;
    c.nExplicit = (static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8) & 0xFFF;
    c.nShortBy = data[1] % 4;
    return c;
}

inline size_t Capacity(const CapacityChoice& c, size_t nFullLength) {
    if (c.bExplicit)
        return c.nExplicit;
    return nFullLength > c.nShortBy ? nFullLength - c.nShortBy : 0;
}

// True when all n bytes at p equal `value`. The sanitizer build is
// unoptimised: a block compare keeps byte loops off every run's path.
inline bool AllBytesAre(const uint8_t* p, size_t n, uint8_t value) {
    static uint8_t pattern[4096]; // all patternValue
    static uint8_t patternValue = 0;
    if (patternValue != value) {
        std::memset(pattern, value, sizeof pattern);
        patternValue = value;
    }
    for (size_t done = 0; done < n;) {
        const size_t chunk = std::min(n - done, sizeof pattern);
        if (std::memcmp(p + done, pattern, chunk) != 0)
            return false;
        done += chunk;
    }
    return true;
}

// A directory of its own for this process's scratch files, on /dev/shm when
// there is one: targets that read files write each input there. It is
// removed when the process exits normally.
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string templ = base + "/brino-fuzz-XXXXXX";
        if (::mkdtemp(&templ[0]) == nullptr)
            std::abort();
        return templ;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return true;
    }();
    (void)cleanup;
    return dir;
}

inline void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);
}

} // namespace fuzz
