#include "platform/DosPath.h"
#include "platform/File.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

TEST(DosPath, BackslashesAndCaseFoldedComponents) {
    TempDir dir;
    WriteFileBytes(dir / "Files/Screen.pak", std::string("x"));
    ScopedChdir cd(dir.path());
    struct Case {
        const char* dos;
        const char* host;
    } cases[] = {
        {"Files\\Screen.pak", "Files/Screen.pak"}, // exact, separators only
        {"FILES\\SCREEN.PAK", "Files/Screen.pak"}, // upper case from a CD
        {"files\\screen.PAK", "Files/Screen.pak"},
        {".\\FILES\\SCREEN.PAK", "./Files/Screen.pak"},
        {"FILES\\MISSING.PAK", "Files/MISSING.PAK"}, // resolved as far as it exists
        {"NODIR\\SCREEN.PAK", "NODIR/SCREEN.PAK"},   // nothing exists: kept as written
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveDosPath(c.dos), c.host) << c.dos;
    CFile f("FILES\\SCREEN.PAK", CFile::modeRead);
    EXPECT_TRUE(f.IsOpen());
}

TEST(DosPath, ExactSpellingWinsAndAbsolutePathsResolve) {
    TempDir dir;
    WriteFileBytes(dir / "data/ABC", std::string("upper"));
    WriteFileBytes(dir / "data/abc", std::string("lower"));
    EXPECT_EQ(ResolveDosPath((dir.path() + "\\data\\abc").c_str()), dir / "data/abc");
    EXPECT_EQ(ResolveDosPath((dir.path() + "\\DATA\\ABC").c_str()), dir / "data/ABC");
    // Two spellings that both differ from the request: the first in byte order.
    EXPECT_EQ(ResolveDosPath((dir.path() + "\\DATA\\Abc").c_str()), dir / "data/ABC");
}
