// The LZ decoder's 16-byte primitives in plain C++, chosen by CMake where
// the compiler does not target SSE2 (the 32-bit Windows build); the same
// interface as wide/sse2/PakLzWide.h. Private to PakLzDecode.cpp.
//
// 16 bytes are two 64-bit words in the machine's byte order. The escape
// test works on all eight bytes of a word at once and keeps each byte's
// flag in that byte, so only gathering the flags into a bit mask depends on
// the byte order; the test for it folds to a constant.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pakwide {

struct Bytes16 {
    uint64_t w[2];
};

inline Bytes16 Load16(const BYTE* p) {
    Bytes16 v;
    std::memcpy(v.w, p, 16);
    return v;
}
inline void Store16(BYTE* p, const Bytes16& v) {
    std::memcpy(p, v.w, 16);
}

// 16 bytes repeating a 4-byte unit, given as its little-endian value.
inline Bytes16 RepeatUnit(DWORD unit) {
    const BYTE b[4] = {static_cast<BYTE>(unit), static_cast<BYTE>(unit >> 8),
                       static_cast<BYTE>(unit >> 16), static_cast<BYTE>(unit >> 24)};
    uint32_t u;
    std::memcpy(&u, b, 4);
    const uint64_t w = u | static_cast<uint64_t>(u) << 32;
    return Bytes16{{w, w}};
}

// Plain C++ has no cache hint: nothing to do.
inline void PrefetchAhead(const BYTE*, size_t) {}

inline bool LittleEndian() {
    const uint16_t probe = 1;
    BYTE first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

class EscapeFinder {
public:
    explicit EscapeFinder(BYTE e) : m_e(e * 0x0101010101010101ull) {}
    // Bit i set when byte i of v is the escape value.
    unsigned Mask(const Bytes16& v) const { return Bits(v.w[0]) | Bits(v.w[1]) << 8; }

private:
    // One bit per byte equal to the escape value, in memory order. The
    // zero-byte test is exact (no borrow runs from one byte into the next);
    // the multiply gathers the eight flags into the top byte.
    unsigned Bits(uint64_t w) const {
        const uint64_t x = w ^ m_e;
        const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
        uint64_t flags = ~(((x & low7) + low7) | x | low7) >> 7;
        if (!LittleEndian()) {
            uint64_t swapped = 0;
            for (unsigned i = 0; i < 8; ++i)
                swapped |= (flags >> (8 * i) & 0xFF) << (56 - 8 * i);
            flags = swapped;
        }
        return static_cast<unsigned>((flags * 0x0102040810204080ull) >> 56);
    }
    uint64_t m_e;
};

// Index of the lowest set bit; mask is not 0. The lowest bit alone, times
// a de Bruijn constant, puts a distinct pattern in the top five bits.
inline unsigned LowestBit(unsigned mask) {
    static const BYTE kIndex[32] = {0,  1,  28, 2,  29, 14, 24, 3, 30, 22, 20, 15, 25, 17, 4,  8,
                                    31, 27, 13, 23, 21, 19, 16, 7, 26, 12, 18, 6,  11, 5,  10, 9};
    const uint32_t m = static_cast<uint32_t>(mask);
    return kIndex[((m & (0u - m)) * 0x077CB531u) >> 27];
}
inline size_t LowestBit64(uint64_t mask) {
    const unsigned low = static_cast<unsigned>(mask & 0xFFFFFFFFu);
    return low ? LowestBit(low) : 32 + size_t(LowestBit(static_cast<unsigned>(mask >> 32)));
}

// A condition the hot loops expect to be false, so that the compiler lays
// out the other way as the straight path.
inline bool Rarely(bool c) {
    return c;
}

} // namespace pakwide
