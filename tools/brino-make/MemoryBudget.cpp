/*
 * Rounds each row's bits up to whole 32-bit words: ten 24-bit pixels take 32 bytes.
 */
#include "tools/brino-make/MemoryBudget.h"

uint64_t DecodedFrameBytes(int width, int height, int bitCount, int colors) {
    const uint64_t stride = ((uint64_t(width) * bitCount + 31) / 32) * 4;
    return 40 + 4 * uint64_t(colors) + stride * uint64_t(height);
}
