// brino-make's memory-budget warning: the frames' declared sizes added as
// the launcher adds them, against its default budget.
#include "tools/brino-make/Build.h"

#include <gtest/gtest.h>

namespace {

const unsigned long kMiB = 1024ul * 1024;

} // namespace

TEST(BuildBudget, WarnsOnlyBeyondTheDefaultBudgetAndSaysHowToAllowIt) {
    BuildResult fits;
    // Four pictures of 256 MiB make 1073741824 bytes, exactly the default budget, which still
    // fits.
    AddDeclaredSizes(std::vector<unsigned long>(4, 256 * kMiB), &fits);
    EXPECT_EQ(fits.decodedBytes, 1ull << 30);
    EXPECT_EQ(fits.nFrames, 4);
    EXPECT_TRUE(fits.warnings.empty());

    std::vector<unsigned long> sizes(4, 256 * kMiB);
    // One byte more, 1073741825 in all, must bring the warning, so the two halves pin the limit
    // from both sides.
    sizes.push_back(1);
    BuildResult over;
    AddDeclaredSizes(sizes, &over);
    ASSERT_EQ(over.warnings.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so the warning must begin
    // with this text.
    EXPECT_EQ(over.warnings[0].rfind("with the default memory budget the launcher would refuse "
                                     "this data: the 5 pictures decode to 1073741825 bytes",
                                     0),
              0u)
        << over.warnings[0];
    EXPECT_NE(over.warnings[0].find("--memory-limit 2G"), std::string::npos) << over.warnings[0];
}

TEST(BuildBudget, TheTotalDoesNotWrapPastFourGibibytes) {
    BuildResult r;
    // The sum is 4 GiB and 256 MiB. Cut to 32 bits it would be 268435456, which is under the
    // budget, and no warning would come.
    AddDeclaredSizes(std::vector<unsigned long>(17, 256 * kMiB), &r);
    // 17ull stands first so that the product is formed in 64 bits even where unsigned long has 32.
    EXPECT_EQ(r.decodedBytes, 17ull * 256 * kMiB);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("decode to 4563402752 bytes"), std::string::npos) << r.warnings[0];
}

// 16 frames of 256 MiB: 4 GiB, 0 in a 32-bit sum. The warning must come.
TEST(BuildBudget, FourGibibytesAreNotSeenAsNothing) {
    BuildResult r;
    AddDeclaredSizes(std::vector<unsigned long>(16, 256 * kMiB), &r);
    EXPECT_EQ(r.decodedBytes, 4ull << 30);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("the 16 pictures decode to 4294967296 bytes (4 GiB)"),
              std::string::npos)
        << r.warnings[0];
}
