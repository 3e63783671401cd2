// LoadSlots and its plan; see SlotLoader.h.
#include "launcher/core/SlotLoader.h"

#include "pak/PakReader.h"
#include "platform/GlobalMemory.h"
#include "platform/HeapTuning.h"
#include "platform/ParallelJobs.h"

#include <algorithm>
#include <vector>

namespace {

// These three differ by build: a 32-bit one gets half the threads and a quarter of the in-flight
// bytes.
const bool kWideAddressSpace = sizeof(void*) >= 8;
const unsigned kMaxThreads = kWideAddressSpace ? 8 : 4;
const uint64_t kInFlightBytes = (kWideAddressSpace ? 64 : 16) * (uint64_t(1) << 20);
const int kSlotsPerThread = 8;

// Frees whatever a batch still holds however the loading ends (a taker
// may throw).
struct BatchHolder {
    // Handles no taker has received yet; an entry is set to NULL when its handle is passed on, so
    // no handle is both freed here and owned by a taker.
    std::vector<HGLOBAL> loaded;
    ~BatchHolder() {
        for (HGLOBAL h : loaded)
            GlobalFree(h);
    }
};

} // namespace

SlotLoadPlan PlanSlotLoading(int nSlots, uint64_t nTotalBytes, uint64_t nBudget,
                             unsigned nProcessors) {
    SlotLoadPlan plan{1, 1};
    if (nSlots <= 1 || nProcessors <= 1)
        return plan;
    const unsigned threads = std::min(nProcessors, kMaxThreads);
    // At least 1, so that slots declaring no bytes do not make the division below divide by zero.
    const uint64_t perSlot = std::max<uint64_t>(1, nTotalBytes / static_cast<uint64_t>(nSlots));
    // Tested first because the subtraction is unsigned and would wrap to a huge allowance when the
    // pictures alone exceed the budget.
    const uint64_t leftBeside = nBudget > nTotalBytes ? nBudget - nTotalBytes : 0;
    const uint64_t allowance = std::min(kInFlightBytes, leftBeside);
    // For 100 slots of 1 MiB each, a 110 MiB budget leaves 10 MiB, so 5 slots fit per batch; with
    // 8 processors the plan is 5 slots on 5 threads.
    const uint64_t fits = allowance / perSlot / 2; // two batches at once
    const uint64_t batch = std::min<uint64_t>(
        {fits, uint64_t(threads) * kSlotsPerThread, static_cast<uint64_t>(nSlots)});
    if (batch <= 1)
        return plan;
    plan.nBatch = static_cast<int>(batch);
    plan.nThreads = static_cast<unsigned>(std::min<uint64_t>(threads, batch));
    return plan;
}

SlotLoadResult LoadSlots(LPCTSTR lpszPakFile, int nSlots, const SlotLoadPlan& plan,
                         const SlotTaker& take) {
    if (plan.nThreads <= 1 || plan.nBatch <= 1) {
        for (int s = 0; s < nSlots; ++s) {
            HGLOBAL h = LoadPakEntry(lpszPakFile, static_cast<WORD>(s));
            if (h == NULL)
                return {SlotLoadResult::kLoadFailed, s};
            if (!take(s, h))
                return {SlotLoadResult::kTakerStopped, s};
        }
        return {SlotLoadResult::kAllTaken, -1};
    }
    KeepFreedBlocksForReuse();
    const int batch = plan.nBatch;
    // Two batches: the one being taken and the next, being decoded. The
    // run is declared after them, so that its workers have ended before
    // the holders free what they hold.
    BatchHolder batches[2];
    batches[0].loaded.assign(static_cast<size_t>(batch), NULL);
    batches[1].loaded.assign(static_cast<size_t>(batch), NULL);
    CJobRun run;
    auto decode = [&](int first, std::vector<HGLOBAL>& into) {
        const int count = std::min(batch, nSlots - first);
        run.Start(
            static_cast<size_t>(count), plan.nThreads - 1, [&into, first, lpszPakFile](size_t i) {
                into[i] = LoadPakEntry(lpszPakFile, static_cast<WORD>(first + static_cast<int>(i)));
            });
    };
    decode(0, batches[0].loaded);
    // Nothing can be taken yet, so the first batch is completed before the loop.
    run.Finish();
    // With 10 slots and batches of 4, `first` is 0, 4 and 8; the last pass takes 2 slots and
    // starts no decoding.
    for (int first = 0, k = 0; first < nSlots; first += batch, k ^= 1) {
        std::vector<HGLOBAL>& loaded = batches[k].loaded;
        if (first + batch < nSlots)
            decode(first + batch, batches[k ^ 1].loaded);
        const int count = std::min(batch, nSlots - first);
        for (int i = 0; i < count; ++i) {
            HGLOBAL h = loaded[i];
            // Cleared before the call, so that a taker that throws does not leave the handle to be
            // freed twice.
            loaded[i] = NULL;
            if (h == NULL)
                return {SlotLoadResult::kLoadFailed, first + i};
            if (!take(first + i, h))
                return {SlotLoadResult::kTakerStopped, first + i};
        }
        // The other batch must be complete before the next pass reads it.
        run.Finish();
    }
    return {SlotLoadResult::kAllTaken, -1};
}
