// The frame table's two passes: the declared sizes before anything is
// decoded, then the decoding with the pictures as built counted, stopping at
// the first failure for the launcher and collecting every one for a check.
#include "launcher/core/FrameTable.h"

#include "pak/PakWriter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// nSlots entries of 14 + 1000 bytes (declaring 1014); the slots in
// `failing` hold a 10-byte image, which no load can return.
std::string WriteArchive(const TempDir& dir, int nSlots, const std::set<int>& failing) {
    CPakWriter writer;
    for (int n = 0; n < nSlots; ++n) {
        if (failing.count(n))
            EXPECT_TRUE(writer.AddEntry(std::vector<BYTE>(10, 1), kPakStored));
        else
            EXPECT_TRUE(writer.AddEntry(std::vector<BYTE>(1014, BYTE(n)), kPakLz));
    }
    const std::string path = dir / "FRAMES.PAK";
    EXPECT_TRUE(writer.WriteFile(path.c_str()));
    return path;
}

FrameBudget Budget(uint64_t bytes, uint64_t soundBytes = 0) {
    FrameBudget b;
    b.nBudget = bytes;
    b.soundBytes = soundBytes;
    b.nSounds = soundBytes != 0 ? 1 : 0;
    return b;
}

TEST(FrameTable, DeclaredSizesAreAddedUpOrRefused) {
    TempDir dir;
    const std::string pak = WriteArchive(dir, 4, {});
    uint64_t total = 0;
    EXPECT_EQ("", CheckDeclaredSizes(pak.c_str(), 4, Budget(4 * 1014), &total));
    EXPECT_EQ(4u * 1014, total);
    // With the sounds' share the same frames no longer fit.
    const std::string over = CheckDeclaredSizes(pak.c_str(), 4, Budget(4 * 1014, 1), &total);
    EXPECT_NE(std::string::npos, over.find("more than the memory budget")) << over;

    // A slot whose header cannot be read names that slot; the launcher
    // reads no further, a check adds up the others.
    const std::string broken = WriteArchive(dir, 5, {1, 3});
    const std::string refused = CheckDeclaredSizes(broken.c_str(), 5, Budget(1 << 20), &total);
    EXPECT_NE(std::string::npos, refused.find("entry 1")) << refused;
    EXPECT_EQ(1014u, total);
    const DeclaredSizes all = ReadDeclaredSizes(broken.c_str(), 5, false);
    EXPECT_EQ(3u * 1014, all.total);
    EXPECT_EQ((std::vector<int>{1, 3}), all.unreadable);
}

TEST(FrameTable, TheLauncherStopsAtTheFirstFailureAndTheCheckNamesThemAll) {
    TempDir dir;
    const std::string pak = WriteArchive(dir, 6, {2, 4});
    std::vector<int> built;
    auto build = [&built](int s, HGLOBAL) {
        built.push_back(s);
        return uint64_t(1000);
    };
    const FrameTableResult first = LoadFrameTable(pak.c_str(), 6, 6 * 1014, Budget(1 << 20),
                                                  FrameTableMode::kStopAtFirstFailure, build);
    EXPECT_FALSE(first.Complete());
    EXPECT_EQ((std::vector<int>{2}), first.failedSlots);
    ASSERT_EQ(1u, first.failures.size());
    EXPECT_NE(std::string::npos, first.failures[0].find("entry 2")) << first.failures[0];
    EXPECT_EQ((std::vector<int>{0, 1}), built);

    built.clear();
    const FrameTableResult all = LoadFrameTable(pak.c_str(), 6, 6 * 1014, Budget(1 << 20),
                                                FrameTableMode::kCollectAll, build);
    EXPECT_EQ((std::vector<int>{2, 4}), all.failedSlots);
    EXPECT_EQ((std::vector<int>{0, 1, 3, 5}), built);
    EXPECT_EQ(-1, all.nOverBudgetSlot);
}

TEST(FrameTable, PicturesAsBuiltCountAgainstTheBudget) {
    TempDir dir;
    const std::string pak = WriteArchive(dir, 5, {});
    // Each picture takes 3000 bytes as built: the third passes 8000 with the
    // sounds' 1000.
    for (FrameTableMode mode : {FrameTableMode::kStopAtFirstFailure, FrameTableMode::kCollectAll}) {
        std::vector<int> built;
        const FrameTableResult result = LoadFrameTable(pak.c_str(), 5, 5 * 1014, Budget(8000, 1000),
                                                       mode, [&built](int s, HGLOBAL) {
                                                           built.push_back(s);
                                                           return uint64_t(3000);
                                                       });
        EXPECT_FALSE(result.Complete());
        EXPECT_EQ(2, result.nOverBudgetSlot);
        EXPECT_NE(std::string::npos, result.overBudget.find("the first 3 of 5"))
            << result.overBudget;
        EXPECT_TRUE(result.failedSlots.empty());
        // The launcher builds no picture after the one that passed the
        // budget; the check goes on to see the rest.
        EXPECT_EQ(mode == FrameTableMode::kCollectAll ? 5u : 3u, built.size());
    }
}

} // namespace
