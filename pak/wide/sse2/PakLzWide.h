// The LZ decoder's 16-byte primitives with SSE2, chosen by CMake where the
// compiler targets it (pak/CMakeLists.txt); wide/portable/PakLzWide.h is
// the same interface in plain C++. Private to PakLzDecode.cpp.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

namespace pakwide {

typedef __m128i Bytes16;

inline Bytes16 Load16(const BYTE* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store16(BYTE* p, Bytes16 v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// 16 bytes repeating a 4-byte unit, given as its little-endian value.
inline Bytes16 RepeatUnit(DWORD unit) {
    return _mm_set1_epi32(static_cast<int>(unit));
}

// Asks for the cache line `ahead` bytes past p, which the decoder will write
// soon: its output blocks are fresh and out of cache. Only a hint; the
// address is formed as an integer, as it may lie past the block.
inline void PrefetchAhead(const BYTE* p, size_t ahead) {
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + ahead),
                 _MM_HINT_T0);
}

// Finds the escape value among 16 bytes.
class EscapeFinder {
public:
    explicit EscapeFinder(BYTE e) : m_e(_mm_set1_epi8(static_cast<char>(e))) {}
    // Bit i set when byte i of v is the escape value.
    unsigned Mask(Bytes16 v) const {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, m_e)));
    }

private:
    __m128i m_e;
};

// Index of the lowest set bit; mask is not 0.
inline unsigned LowestBit(unsigned mask) {
    return static_cast<unsigned>(__builtin_ctz(mask));
}
inline size_t LowestBit64(uint64_t mask) {
    return static_cast<size_t>(__builtin_ctzll(mask));
}

// A condition the hot loops expect to be false, so that the compiler lays
// out the other way as the straight path.
inline bool Rarely(bool c) {
    return __builtin_expect(c, false);
}

} // namespace pakwide
