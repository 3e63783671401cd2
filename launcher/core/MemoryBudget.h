// The memory budget of decoded pictures: how much the view's pictures may
// declare, together, before it decodes any of them. The sounds count
// against it too (launcher/core/SoundBudget.h). Each pak entry is
// bounded on its own (kPakMaxUnpackedSize); without this their sum is not,
// and a small archive could ask for tens of gigabytes.
//
// Decisions:
// - What counts is what the entries' headers declare they decode to (the
//   BMP file image, file header included), read without decoding: the
//   pictures the view keeps are of that size, and a header cannot be made
//   to say less than the decoder will produce.
// - The default is 1 GiB, or half the physical memory where that is less.
//   `brino --memory-limit SIZE` sets another for the run (LaunchSession.h).
// - A budget is bounded by what the build can address: on a 64-bit build
//   64 TiB (beyond any archive: 257 entries of 256 MiB), on a 32-bit build
//   1536 MiB, three quarters of the 2 GiB a 32-bit Windows program has, the
//   rest being the program's own (code, heap, the window's pixels).
// - A compressed picture (RLE) may make more than its entry declares, so
//   the pictures as built count too, while loading: at most one picture
//   more than the budget is ever held.
// - Sizes are written as decimal bytes with an optional K, M or G (binary
//   units, either case): 512M, 4G, 1073741824.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

// The budget before physical memory is considered; brino-make warns when
// what it builds would exceed it.
const uint64_t kDefaultPictureBudget = uint64_t(1) << 30;

// The largest budget this build can use (see above).
uint64_t MaxPictureBudget();
// kDefaultPictureBudget, or half the physical memory where that is less.
uint64_t DefaultPictureBudget();

// Parses SIZE (see above) into a budget of 1 byte to MaxPictureBudget();
// false with a message (without the option's name) otherwise.
bool ParseMemorySize(const std::string& text, uint64_t* pBytes, std::string* pError);

// "1 GiB", "9.5 GiB", "300 MiB", "12 KiB", "100 bytes": for messages. One
// decimal, rounded down, so that a size never reads as more than it is.
std::string FormatMemorySize(uint64_t nBytes);

// Why `nPictures` pictures declaring `total` bytes, with `nSounds` sounds
// holding `soundBytes` (launcher/core/SoundBudget.h), do not fit `budget`, and
// how to allow them; empty when they fit (a sum equal to the budget fits).
std::string OverBudgetText(uint64_t total, uint64_t budget, int nPictures, uint64_t soundBytes = 0,
                           int nSounds = 0);

// Why the first nBuilt of nSlots pictures, taking `built` bytes as built,
// with the sounds' `soundBytes`, do not fit `budget`; empty when they fit.
std::string OverBudgetWhileBuildingText(uint64_t built, uint64_t budget, int nBuilt, int nSlots,
                                        uint64_t soundBytes = 0);
