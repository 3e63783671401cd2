// Loading the view's frame slots from the pak file with several entries
// decoded at once, while the slots still reach the view one by one, in
// file order, on the calling thread.
//
// Decisions:
// - Slots are loaded in batches (LoadPakEntry per slot, nothing shared but
//   the file's path). While the caller takes one batch's slots in order,
//   worker threads decode the next batch; then the caller helps them
//   finish it. The first slot in order that fails to load ends the loading,
//   as it does when slots are loaded one at a time; slots decoded after it
//   were decoded for nothing and are freed unseen.
// - Threads: the processors the process may use, at most 8, and at most 4
//   in a 32-bit build, where each thread's decoding blocks and stack take
//   address space. A batch holds at most 8 slots per thread, and two
//   batches hold no more decoded bytes than the in-flight allowance (64 MiB,
//   16 MiB in a 32-bit build) or what the picture budget leaves beside the
//   pictures; where a batch would be one slot, loading is sequential.
#pragma once

#include "platform/GlobalMemory.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>

struct SlotLoadPlan {
    unsigned nThreads; // threads decoding a batch, the caller's included
    int nBatch;        // slots decoded together
};

// The plan for nSlots slots that declare nTotalBytes together, against a
// picture budget of nBudget bytes, on nProcessors processors.
SlotLoadPlan PlanSlotLoading(int nSlots, uint64_t nTotalBytes, uint64_t nBudget,
                             unsigned nProcessors);

// Takes a loaded slot's packed DIB, which it then owns; false stops the
// loading.
typedef std::function<bool(int nSlot, HGLOBAL hDib)> SlotTaker;

struct SlotLoadResult {
    enum Outcome { kAllTaken, kLoadFailed, kTakerStopped } outcome;
    int nSlot; // the slot that failed to load or whose taker stopped; -1 for kAllTaken
};

// Loads slots 0 .. nSlots-1 of the pak file as the plan says and hands each
// to `take` in slot order.
SlotLoadResult LoadSlots(LPCTSTR lpszPakFile, int nSlots, const SlotLoadPlan& plan,
                         const SlotTaker& take);
