// Loading the frame slots on several threads: the plan's bounds, and that
// the slots reach the taker in order, with their own bytes, up to the first
// slot that fails to load or the taker's stop, leaving no block behind.
#include "launcher/core/SlotLoader.h"

#include "pak/PakWriter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

const uint64_t kMiB = uint64_t(1) << 20;
const bool kWide = sizeof(void*) >= 8;

// Entry n's image: a 14-byte file header and then bytes that only entry n has.
std::vector<BYTE> EntryImage(int n) {
    std::vector<BYTE> b(14 + 3000);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<BYTE>((i / 16) * 7 + static_cast<size_t>(n) * 31);
    return b;
}

// An archive of nSlots entries in all three methods; the slots in `failing`
// hold a 10-byte image, which no load can return.
std::string WriteArchive(const TempDir& dir, int nSlots, const std::set<int>& failing) {
    CPakWriter writer;
    const BYTE methods[3] = {kPakStored, kPakLz, kPakDeflate};
    for (int n = 0; n < nSlots; ++n) {
        if (failing.count(n))
            EXPECT_TRUE(writer.AddEntry(std::vector<BYTE>(10, 1), kPakStored));
        else
            EXPECT_TRUE(writer.AddEntry(EntryImage(n), methods[n % 3]));
    }
    const std::string path = dir / "FRAMES.PAK";
    EXPECT_TRUE(writer.WriteFile(path.c_str()));
    return path;
}

struct Taken {
    std::vector<int> slots;
    int wrongBytes = 0;
};

SlotTaker Taker(Taken& t, int stopAt = -1) {
    return [&t, stopAt](int s, HGLOBAL h) {
        t.slots.push_back(s);
        const std::vector<BYTE> image = EntryImage(s);
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
        t.wrongBytes += GlobalSize(h) != image.size() - 14 ||
                        std::memcmp(p, image.data() + 14, image.size() - 14) != 0;
        GlobalUnlock(h);
        GlobalFree(h);
        return s != stopAt;
    };
}

std::vector<int> Range(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(SlotLoader, PlanKeepsToProcessorsAddressSpaceAndBudget) {
    const uint64_t frame = 307200 + 1078;
    struct Case {
        int nSlots;
        uint64_t total, budget;
        unsigned processors;
        SlotLoadPlan want;
    } cases[] = {
        {257, 257 * frame, 1024 * kMiB, 1, {1, 1}},             // one processor: sequential
        {1, frame, 1024 * kMiB, 4, {1, 1}},                     // one slot
        {257, 257 * frame, 1024 * kMiB, 2, {2, 16}},            // 8 slots per thread
        {257, 257 * frame, 257 * frame + frame, 2, {1, 1}},     // the budget leaves room for one
        {257, 257 * frame, 257 * frame + 8 * frame, 2, {2, 4}}, // two batches of 4 fit beside
        {257, 257 * frame, 1024 * kMiB, 64, {kWide ? 8u : 4u, kWide ? 64 : 27}},
        {3, 3 * frame, 1024 * kMiB, 8, {3, 3}}, // no more than the slots
    };
    for (const Case& c : cases) {
        const SlotLoadPlan got = PlanSlotLoading(c.nSlots, c.total, c.budget, c.processors);
        EXPECT_EQ(got.nThreads, c.want.nThreads) << c.nSlots << " slots, " << c.processors;
        EXPECT_EQ(got.nBatch, c.want.nBatch) << c.nSlots << " slots, " << c.processors;
    }
}

TEST(SlotLoader, EverySlotArrivesOnceInOrderWithItsOwnBytes) {
    TempDir dir;
    const std::string pak = WriteArchive(dir, 23, {});
    const long blocks = GlobalBlockCount();
    for (SlotLoadPlan plan : {SlotLoadPlan{1, 1}, SlotLoadPlan{2, 5}, SlotLoadPlan{4, 3},
                              SlotLoadPlan{3, 23}, SlotLoadPlan{4, 40}}) {
        Taken t;
        const SlotLoadResult r = LoadSlots(pak.c_str(), 23, plan, Taker(t));
        EXPECT_EQ(r.outcome, SlotLoadResult::kAllTaken);
        EXPECT_EQ(t.slots, Range(23)) << plan.nThreads << " threads, batch " << plan.nBatch;
        EXPECT_EQ(t.wrongBytes, 0);
        EXPECT_EQ(GlobalBlockCount(), blocks);
    }
}

TEST(SlotLoader, TheFirstFailingSlotInOrderEndsTheLoadingAndNothingIsLeft) {
    TempDir dir;
    // Slot 9 fails in a later batch than slot 7 would be decoded with.
    const std::string pak = WriteArchive(dir, 20, {7, 9, 15});
    const long blocks = GlobalBlockCount();
    for (SlotLoadPlan plan :
         {SlotLoadPlan{1, 1}, SlotLoadPlan{2, 4}, SlotLoadPlan{4, 3}, SlotLoadPlan{4, 20}}) {
        Taken t;
        const SlotLoadResult r = LoadSlots(pak.c_str(), 20, plan, Taker(t));
        EXPECT_EQ(r.outcome, SlotLoadResult::kLoadFailed);
        EXPECT_EQ(r.nSlot, 7);
        EXPECT_EQ(t.slots, Range(7)) << plan.nThreads << " threads, batch " << plan.nBatch;
        EXPECT_EQ(t.wrongBytes, 0);
        EXPECT_EQ(GlobalBlockCount(), blocks);
    }
}

TEST(SlotLoader, ATakerThatStopsEndsTheLoadingAndNothingIsLeft) {
    TempDir dir;
    const std::string pak = WriteArchive(dir, 20, {});
    const long blocks = GlobalBlockCount();
    for (SlotLoadPlan plan : {SlotLoadPlan{1, 1}, SlotLoadPlan{2, 4}, SlotLoadPlan{4, 3}}) {
        Taken t;
        const SlotLoadResult r = LoadSlots(pak.c_str(), 20, plan, Taker(t, 5));
        EXPECT_EQ(r.outcome, SlotLoadResult::kTakerStopped);
        EXPECT_EQ(r.nSlot, 5);
        EXPECT_EQ(t.slots, Range(6));
        EXPECT_EQ(GlobalBlockCount(), blocks);
    }
}
