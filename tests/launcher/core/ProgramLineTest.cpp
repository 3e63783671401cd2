// The split of a program line into its directory and file name.
#include "launcher/core/ProgramLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Splits a program path in two steps: the length up to the first dot is found, then the last
// backslash before that dot separates directory from file name. A dot inside a directory name
// therefore moves the split to the left, as the V1.2 rows show. The split also reports whether
// there was a directory at all, and it fails when the file name does not fit its buffer.
TEST(LengthToDotTest, FindsTheFirstDotOrTheEnd) {
    EXPECT_EQ(13, LengthToDot("INSTALL\\SETUP.EXE"));
    EXPECT_EQ(8, LengthToDot("TOOLS\\V1.2\\RUN.EXE"));
    EXPECT_EQ(9, LengthToDot("DEMO\\PLAY"));
    EXPECT_EQ(0, LengthToDot(""));
}

TEST(SplitProgramPathTest, SplitsAtTheLastBackslashBeforeTheFirstDot) {
    const struct {
        const char* program;
        // Needed beside dir, because an empty directory text occurs both for a leading backslash
        // and for no split at all.
        bool bHasDir;
        const char* dir;
        const char* file;
    } cases[] = {
        {"INSTALL\\SETUP.EXE", true, "INSTALL", "SETUP.EXE"},
        {"D:\\GAMES\\RACE\\RACE.EXE", true, "D:\\GAMES\\RACE", "RACE.EXE"},
        {"TOOLS\\V1.2\\RUN.EXE", true, "TOOLS", "V1.2\\RUN.EXE"},
        {"DEMO\\PLAY", true, "DEMO", "PLAY"},
        {"\\SETUP.EXE", true, "", "SETUP.EXE"},
        // No split point: no change of directory, the whole path as the name.
        {"SETUP.EXE", false, "", "SETUP.EXE"},
        {"install/setup.exe", false, "", "install/setup.exe"},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        char szDir[kHandoffDirSize] = "junk";
        char szFile[kHandoffFileSize] = "junk";
        // Starts as the opposite of the expected value, and the buffers start as junk, so an
        // output left unwritten fails the row.
        BOOL bHasDir = !c.bHasDir;
        ASSERT_TRUE(SplitProgramPath(c.program, szDir, szFile, &bHasDir));
        EXPECT_EQ(c.bHasDir, bHasDir != FALSE);
        EXPECT_STREQ(c.dir, szDir);
        EXPECT_STREQ(c.file, szFile);
    }
}

TEST(SplitProgramPathTest, RefusesAFileNameTooLongForItsBuffer) {
    char szDir[kHandoffDirSize];
    char szFile[kHandoffFileSize];
    BOOL bHasDir;
    // The name alone is 1019 + 4 characters; the directory does not count towards this limit.
    std::string fits = "DIR\\" + std::string(1019, 'A') + ".EXE"; // 1023 characters
    EXPECT_TRUE(SplitProgramPath(fits.c_str(), szDir, szFile, &bHasDir));
    EXPECT_EQ(1023u, std::strlen(szFile));
    std::string tooLong = "DIR\\" + std::string(1020, 'A') + ".EXE";
    EXPECT_FALSE(SplitProgramPath(tooLong.c_str(), szDir, szFile, &bHasDir));
    // Skipping the first four characters removes the directory, so the limit is also checked where
    // the whole path becomes the name.
    EXPECT_FALSE(SplitProgramPath(tooLong.c_str() + 4, szDir, szFile, &bHasDir));
}

} // namespace
