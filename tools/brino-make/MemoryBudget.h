// What the launcher holds in memory once every frame is decoded: per frame
// the header, the colour table and the rows (each rounded up to 4 bytes).
// brino-make warns when a build goes beyond kDecodedBudget.
#pragma once

#include <cstdint>

const uint64_t kDecodedBudget = uint64_t(1) << 30;

uint64_t DecodedFrameBytes(int width, int height, int bitCount, int colors);
