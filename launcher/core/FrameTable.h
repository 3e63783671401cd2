// The frame table: the I + N * F slots of the pak file that the view holds,
// loaded in two passes with the memory budget checked in both.
//
// 1. The declared sizes: every slot's entry header is read and what the
//    entries declare they decode to is added up, without decoding. A header
//    that cannot be read, or a sum that with the sounds passes the budget,
//    refuses the table before anything is decoded.
// 2. The decoding: each slot's entry is decoded and handed to the caller,
//    in slot order, to build its picture; the pictures as built count
//    against the budget too (a compressed picture may make more than its
//    entry declares), so at most one picture more than the budget is ever
//    held.
//
// The launcher stops at the first failure and shows "Error when load pak"
// (LaunchMessages.h) with the detail given here; brino-check collects every
// failure to name them all.
#pragma once

#include "launcher/core/LaunchConfig.h"
#include "platform/GlobalMemory.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// I + N * F: the slots filled from the pak file. Only meaningful for a
// configuration within its limits (ConfigWithinLimits).
int FrameSlotCount(const CLaunchConfig& config);

struct DeclaredSizes {
    uint64_t total = 0;          // over the slots whose header could be read
    std::vector<int> unreadable; // slots whose header could not be read, in order
};

// Pass 1 over slots 0 .. nSlots-1. With bStopAtFirst, reading ends at the
// first unreadable slot (then `total` covers only the slots before it).
DeclaredSizes ReadDeclaredSizes(LPCTSTR lpszPakFile, int nSlots, bool bStopAtFirst);

// What the budget is checked against.
struct FrameBudget {
    uint64_t nBudget = 0;    // the run's memory budget of decoded pictures
    uint64_t soundBytes = 0; // the sounds' share (SoundBudget.h)
    int nSounds = 0;
};

// Pass 1 for the launcher: empty when the table may be decoded; otherwise
// the detail of "Error when load pak" (the first unreadable slot, or why
// the sum is over the budget and how to allow it).
std::string CheckDeclaredSizes(LPCTSTR lpszPakFile, int nSlots, const FrameBudget& budget,
                               uint64_t* pTotal);

// Builds slot nSlot's picture from its decoded entry (a packed DIB, freed by
// the loader after the call) and returns the bytes the picture takes as
// built (PictureBytes), 0 when none was built.
typedef std::function<uint64_t(int nSlot, HGLOBAL hDib)> FrameBuilder;

struct FrameTableResult {
    // Slots whose entry could not be decoded, in order (only the first when
    // stopping at the first failure), with the detail of each.
    std::vector<int> failedSlots;
    std::vector<std::string> failures;
    // The first slot after whose building the pictures as built passed the
    // budget, -1 if none, and why.
    int nOverBudgetSlot = -1;
    std::string overBudget;

    bool Complete() const { return failedSlots.empty() && nOverBudgetSlot < 0; }
};

enum class FrameTableMode {
    // The launcher: the first failure ends the loading; frames are decoded
    // on several processors where the machine has them (SlotLoader.h).
    kStopAtFirstFailure,
    // A check: every slot is decoded, one after the other, and every failure
    // is reported; the budget is reported once.
    kCollectAll
};

// Pass 2 over slots 0 .. nSlots-1. `declaredTotal` is pass 1's sum.
FrameTableResult LoadFrameTable(LPCTSTR lpszPakFile, int nSlots, uint64_t declaredTotal,
                                const FrameBudget& budget, FrameTableMode mode,
                                const FrameBuilder& build);
