/*
 * Loads the pictures of a pak file under a memory limit. The sizes the entry headers declare are
 * summed first, and that sum then goes into the plan for the decoding pass. While decoding, each
 * entry is handed to the caller's builder and freed afterwards, and the bytes the builder reports
 * are added up and checked again. Both modes share the same counting and failure recording, and
 * differ in whether they go on after a problem.
 */
#include "launcher/core/FrameTable.h"

#include "launcher/core/LoadProblem.h"
#include "launcher/core/MemoryBudget.h"
#include "launcher/core/SlotLoader.h"
#include "pak/PakReader.h"
#include "platform/WorkerThread.h"

namespace {

// Frees a decoded entry however the building ends (the builder may throw).
class EntryHolder {
public:
    explicit EntryHolder(HGLOBAL h) : m_h(h) {}
    ~EntryHolder() {
        if (m_h != NULL)
            GlobalFree(m_h);
    }
    EntryHolder(const EntryHolder&) = delete;
    EntryHolder& operator=(const EntryHolder&) = delete;

private:
    HGLOBAL m_h;
};

} // namespace

int FrameSlotCount(const CLaunchConfig& config) {
    return config.m_nButtonFrames * config.m_nButtons + config.m_nIntroFrames;
}

DeclaredSizes ReadDeclaredSizes(LPCTSTR lpszPakFile, int nSlots, bool bStopAtFirst) {
    DeclaredSizes sizes;
    for (int s = 0; s < nSlots; ++s) {
        PakEntryHeader header;
        if (!PakPeekEntry(lpszPakFile, static_cast<WORD>(s), &header)) {
            sizes.unreadable.push_back(s);
            if (bStopAtFirst)
                break;
            continue;
        }
        // The sum is 64 bits wide, so many large 32-bit sizes cannot wrap it to a small total that
        // would pass the budget.
        sizes.total += header.dwUnpackedSize;
    }
    return sizes;
}

std::string CheckDeclaredSizes(LPCTSTR lpszPakFile, int nSlots, const FrameBudget& budget,
                               uint64_t* pTotal) {
    const DeclaredSizes sizes = ReadDeclaredSizes(lpszPakFile, nSlots, true);
    *pTotal = sizes.total;
    // Comes before the budget check, because after an unreadable header the total covers only the
    // slots before it.
    if (!sizes.unreadable.empty())
        return PakLoadProblem(lpszPakFile, static_cast<WORD>(sizes.unreadable.front()));
    return OverBudgetText(sizes.total, budget.nBudget, nSlots, budget.soundBytes, budget.nSounds);
}

FrameTableResult LoadFrameTable(LPCTSTR lpszPakFile, int nSlots, uint64_t declaredTotal,
                                const FrameBudget& budget, FrameTableMode mode,
                                const FrameBuilder& build) {
    FrameTableResult result;
    uint64_t built = 0;
    // Adds a built picture; false once the pictures as built pass the budget.
    auto count = [&](int s, uint64_t bytes) {
        built += bytes;
        // Keeps the first slot and text that went over; later pictures still add to the sum but do
        // not replace them.
        if (result.nOverBudgetSlot >= 0)
            return true; // said once
        const std::string over =
            OverBudgetWhileBuildingText(built, budget.nBudget, s + 1, nSlots, budget.soundBytes);
        if (over.empty())
            return true;
        result.nOverBudgetSlot = s;
        result.overBudget = over;
        return false;
    };
    auto fail = [&](int s) {
        result.failedSlots.push_back(s);
        result.failures.push_back(PakLoadProblem(lpszPakFile, static_cast<WORD>(s)));
    };

    if (mode == FrameTableMode::kCollectAll) {
        for (int s = 0; s < nSlots; ++s) {
            HGLOBAL h = LoadPakEntry(lpszPakFile, static_cast<WORD>(s));
            if (h == NULL) {
                fail(s);
                continue;
            }
            EntryHolder holder(h);
            // The answer of count is ignored on purpose: going over the budget is recorded, and
            // the remaining slots are still decoded.
            count(s, build(s, h));
        }
        return result;
    }

    // Several frames are decoded at once where the machine has the
    // processors; they still arrive here in slot order.
    const uint64_t forPictures =
        budget.nBudget > budget.soundBytes ? budget.nBudget - budget.soundBytes : 0;
    // forPictures is 0 when the sounds alone use up the budget; the unsigned subtraction would
    // otherwise wrap to a huge allowance.
    const SlotLoadPlan plan =
        PlanSlotLoading(nSlots, declaredTotal, forPictures, GetProcessorCount());
    // The running sum has no lock, so this callback must be run for one slot at a time.
    const SlotLoadResult loaded = LoadSlots(lpszPakFile, nSlots, plan, [&](int s, HGLOBAL h) {
        EntryHolder holder(h);
        return count(s, build(s, h));
    });
    // A stop for the budget was already recorded by count, so only a failed load is added here.
    if (loaded.outcome == SlotLoadResult::kLoadFailed)
        fail(loaded.nSlot);
    return result;
}
