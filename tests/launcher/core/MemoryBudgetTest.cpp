// The memory budget: sizes as users write them, the default and its bounds,
// and what the refusal says.
#include "launcher/core/MemoryBudget.h"
#include "launcher/core/LaunchSession.h"

#include "platform/PhysicalMemory.h"

#include <gtest/gtest.h>

namespace {

// Checks how memory budgets are read, bounded and explained. A typed size is parsed to bytes, a
// byte count is printed back as text, and that printed form reappears inside the refusal messages,
// so a change in the formatter's rounding also shows up in the tests of those messages. The tests
// share no state, but the expected limits depend on the pointer width of the build and on the
// machine's physical memory.
const uint64_t kMiB = uint64_t(1) << 20;
const uint64_t kGiB = uint64_t(1) << 30;

TEST(MemoryBudget, SizesAsUsersWriteThem) {
    struct Case {
        const char* text;
        uint64_t bytes; // 0: refused
    } cases[] = {
        {"512M", 512 * kMiB},
        {"4G", 4 * kGiB},
        {"4g", 4 * kGiB},
        {"1k", 1024},
        {"1073741824", kGiB},
        {"1", 1},
        {"0", 0},
        {"0G", 0},
        {"", 0},
        {"G", 0},
        {"1.5G", 0},
        {"-1", 0},
        {"12X", 0},
        {"4GB", 0},
        {" 4G", 0},
        {"99999999999999999999999G", 0}, // must not wrap around to a small size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint64_t bytes = 0;
        std::string error;
        // Zero can mark a refused row because zero itself is refused, so no accepted size is lost
        // to the marker.
        EXPECT_EQ(c.bytes != 0, ParseMemorySize(c.text, &bytes, &error)) << error;
        if (c.bytes != 0)
            EXPECT_EQ(c.bytes, bytes);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(MemoryBudget, BoundedByWhatTheBuildCanAddress) {
    const uint64_t max = MaxPictureBudget();
    // A 64-bit build tops out at 64 TiB, a 32-bit one at 1.5 GiB.
    EXPECT_EQ(sizeof(void*) >= 8 ? uint64_t(64) << 40 : 1536 * kMiB, max);
    uint64_t bytes = 0;
    std::string error;
    // A number without a suffix counts bytes, so these two calls meet on the exact edge: the
    // maximum is accepted, one byte more is not.
    EXPECT_TRUE(ParseMemorySize(std::to_string(max), &bytes, &error));
    EXPECT_FALSE(ParseMemorySize(std::to_string(max + 1), &bytes, &error));
    EXPECT_NE(std::string::npos, error.find("at most " + FormatMemorySize(max))) << error;
}

TEST(MemoryBudget, DefaultIsOneGibibyteOrHalfThePhysicalMemory) {
    const uint64_t physical = GetPhysicalMemoryBytes();
    ASSERT_GT(physical, 0u);
    // With 1.5 GiB of memory the default is 768 MiB; from 2 GiB upwards it stays at 1 GiB.
    EXPECT_EQ(std::min(kGiB, physical / 2), DefaultPictureBudget());
    LaunchSession session;
    EXPECT_EQ(DefaultPictureBudget(), session.PictureBudget());
    // A budget set on the session replaces the default and comes back unrounded.
    session.nPictureBudget = 12345;
    EXPECT_EQ(12345u, session.PictureBudget());
}

TEST(MemoryBudget, TheRefusalSaysTotalBudgetAndHowToRaiseIt) {
    // A total equal to the budget still fits, and an empty text means there is nothing to refuse.
    EXPECT_EQ("", OverBudgetText(kGiB, kGiB, 4));
    // The total is about 9.54 GiB: the message rounds it down to 9.5, but the suggested limit goes
    // up to 10G, since 9G would be refused again.
    const std::string text = OverBudgetText(10240043120u, kGiB, 40);
    EXPECT_EQ("the 40 pictures decode to 10240043120 bytes (9.5 GiB), more than the memory "
              "budget of 1073741824 bytes (1 GiB); start brino with --memory-limit 10G (or "
              "more) to allow them",
              text);
    // Below a gibibyte the suggestion is in mebibytes, rounded up.
    EXPECT_NE(std::string::npos,
              OverBudgetText(300 * kMiB + 1, 256 * kMiB, 2).find("--memory-limit 301M "));
}

} // namespace

// Whole units where the size is one, else one decimal rounded down: a size
// under a unit never reads as that unit.
TEST(MemoryBudget, SizesAreNeverPrintedAsMoreThanTheyAre) {
    const uint64_t KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024, TiB = GiB * 1024;
    // UINT64_MAX is one byte short of 16777216 TiB, hence the .9; multiplying the byte count by
    // ten before dividing would overflow here.
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {1023, "1023 bytes"},
        {KiB, "1 KiB"},
        {MiB - 1, "1023.9 KiB"},
        {MiB, "1 MiB"},
        {MiB + MiB / 2, "1.5 MiB"},
        {GiB - 1, "1023.9 MiB"},
        {GiB, "1 GiB"},
        {2 * GiB - 1, "1.9 GiB"},
        {10240043120, "9.5 GiB"},
        {TiB - 1, "1023.9 GiB"},
        {64 * TiB, "64 TiB"},
        {UINT64_MAX, "16777215.9 TiB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, FormatMemorySize(c.bytes)) << c.bytes;
}
