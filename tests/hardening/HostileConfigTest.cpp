// Hostile configuration files as brino-check sees them: each damage of a
// data directory that is otherwise complete (sounds, pak file, program)
// makes brino-check exit with status 1 and name the line at fault, and never
// brings it down. The launcher's own reading of the same cases is covered by
// the launcher's tests; here the point is that the check reports them, and
// that it judges program paths as the hand-off does.
#include "tests/launcher/LauncherData.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

ProcessResult Check(const std::string& dir) {
    return RunProcess(std::string(BRINO_CHECK_EXE) + " " + ShellQuote(dir));
}

void MakeProgram(const std::string& path) {
    WriteFileBytes(path, std::string("#!/bin/sh\n"));
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// A complete data directory whose one button starts INSTALL\SETUP.EXE.
TestConfig WriteGoodData(const TempDir& dir) {
    TestConfig config;
    config.nIntroFrames = 1;
    config.nButtonFrames = 1;
    config.cxPicture = 8;
    config.cyPicture = 8;
    config.buttons = {TestButton{{0, 0, 7, 7}, {-1, -1, -1, -1}, "INSTALL\\SETUP.EXE"}};
    WriteLauncherData(dir.path(), config);
    MakeProgram(dir / "INSTALL/SETUP.EXE");
    return config;
}

TEST(HostileConfig, BrinoCheckNamesEachDamagedLine) {
    TempDir dir;
    const std::string good = IniText(WriteGoodData(dir));
    ProcessResult base = Check(dir.path());
    ASSERT_EQ(0, base.status) << base.out << base.err;

    const struct {
        const char* what;
        std::string find;
        std::string replace;
        const char* reported; // in brino-check's report
    } cases[] = {
        {"program path of 5000 characters", "INSTALL\\SETUP.EXE",
         "INSTALL\\" + std::string(4987, 'S') + ".EXE", "line 12"},
        {"program path of dots and backslashes", "INSTALL\\SETUP.EXE",
         "..\\..\\.\\\\..\\...\\SETUP.EXE", "line 12"},
        {"pak path of 5000 characters", "FILES\\SCREEN.PAK", std::string(5000, 'P'), "line 8"},
        {"pak path climbing out of the directory", "FILES\\SCREEN.PAK",
         "..\\..\\..\\..\\..\\..\\..\\..\\NOPE.PAK", "line 8"},
        {"sound path of 300 characters", "SOUND\\TICK.WAV", std::string(300, 'W'), "line 1"},
        {"eleven buttons", "\r\n1\r\n1\r\n80\r\n", "\r\n11\r\n1\r\n80\r\n", "line 3"},
        {"negative introduction count", "\r\n1\r\n1\r\n80\r\n", "\r\n1\r\n-5\r\n80\r\n", "line 4"},
        {"period beyond int", "\r\n80\r\n", "\r\n99999999999999999999\r\n", "line 5"},
        {"period below int", "\r\n80\r\n", "\r\n-2147483649\r\n", "line 5"},
        {"size without its x", "8x8\r\n", "8X8\r\n", "line 9"},
        {"size of a million pixels a side", "8x8\r\n", "1000000x8\r\n", "line 9"},
        {"area line missing a field", "0,0,7,7\r\n", "0,0,7\r\n", "line 10"},
        {"area line ended by a bare LF", "0,0,7,7\r\n", "0,0,7,7\n", "line 10"},
        {"number field of 300 digits", "0,0,7,7", "0,0," + std::string(300, '7') + ",7", "line 10"},
        {"file larger than 1 MiB", "INSTALL\\SETUP.EXE\r\n",
         "INSTALL\\SETUP.EXE\r\n" + std::string(1 << 20, 'x'), "1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = good;
        const size_t at = text.find(c.find);
        ASSERT_NE(std::string::npos, at);
        text.replace(at, c.find.size(), c.replace);
        WriteFileBytes(dir / "FILES/BRINO.INI", text);
        ProcessResult r = Check(dir.path());
        EXPECT_EQ(1, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find(c.reported)) << r.out;
    }
}

// brino-check reads the file as the launcher does: a file of exactly 1 MiB
// passes (its padding no line reaches), one byte more is refused; a number
// field of 199 characters is read, one of 200 is malformed on its line even
// when what fits would parse (leading zeros or blanks).
TEST(HostileConfig, BrinoCheckKeepsTheSizeAndFieldLimitsExactly) {
    TempDir dir;
    const std::string good = IniText(WriteGoodData(dir));
    const size_t kMiB = size_t(1) << 20;
    for (size_t size : {kMiB, kMiB + 1}) {
        WriteFileBytes(dir / "FILES/BRINO.INI", good + std::string(size - good.size(), 'x'));
        ProcessResult r = Check(dir.path());
        EXPECT_EQ(size <= kMiB ? 0 : 1, r.status) << size << "\n" << r.out << r.err;
        EXPECT_EQ(size > kMiB, r.out.find("larger than 1 MiB") != std::string::npos) << r.out;
    }
    auto widen = [](const std::string& digits, size_t n, char pad) {
        return std::string(n - digits.size(), pad) + digits;
    };
    const struct {
        int line;
        std::string find, before, digits, after;
        char pad;
        const char* problem;
    } cases[] = {
        {5, "\r\n80\r\n", "\r\n", "80", "\r\n", '0', "number longer than 199 characters"},
        {9, "8x8\r\n", "", "8", "x8\r\n", ' ', "a field is not ended by 'x'"},
        {10, "0,0,7,7\r\n", "0,0,", "7", ",7\r\n", '0', "a field is not ended by ','"},
        {11, "-1,-1,-1,-1\r\n", "-1,-1,-1,", "-1", "\r\n", ' ', "a field is not ended by a line"},
    };
    for (const auto& c : cases)
        for (size_t n : {199u, 200u}) {
            SCOPED_TRACE("line " + std::to_string(c.line) + ", " + std::to_string(n));
            std::string text = good;
            const size_t at = text.find(c.find);
            ASSERT_NE(std::string::npos, at);
            text.replace(at, c.find.size(), c.before + widen(c.digits, n, c.pad) + c.after);
            WriteFileBytes(dir / "FILES/BRINO.INI", text);
            ProcessResult r = Check(dir.path());
            EXPECT_EQ(n == 199 ? 0 : 1, r.status) << r.out << r.err;
            const std::string where = "line " + std::to_string(c.line) + ": " + c.problem;
            EXPECT_EQ(n == 200, r.out.find(where) != std::string::npos) << r.out;
        }
}

// Programs that exist on disk but that the hand-off does not start as
// written: brino-check must see them as the launcher does, not as a plain
// lookup of the whole path would.
TEST(HostileConfig, BrinoCheckFollowsTheHandOffNotTheWholePath) {
    TempDir dir;
    TestConfig config = WriteGoodData(dir);
    // A file-name part of more than 1023 characters under INSTALL\A.B: the
    // launcher refuses it, though the file exists.
    std::string longName = "A.B";
    for (int i = 0; i < 5; ++i)
        longName += "\\" + std::string(250, char('a' + i));
    longName += "\\RUN.EXE";
    std::string host = longName;
    for (char& c : host)
        if (c == '\\')
            c = '/';
    MakeProgram(dir / ("INSTALL/" + host));
    MakeProgram(dir / "SETUP.EXE");

    const struct {
        std::string program;
        const char* reported;
    } cases[] = {
        {"INSTALL\\" + longName, "longer than 1023 characters"},
        {"\\SETUP.EXE", "directory '' cannot be entered"},
        {"MISSING\\SETUP.EXE", "directory 'MISSING' cannot be entered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.substr(0, 40));
        config.buttons[0].szProgram = c.program;
        WriteFileBytes(dir / "FILES/BRINO.INI", IniText(config));
        ProcessResult r = Check(dir.path());
        EXPECT_EQ(1, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find(c.reported)) << r.out;
        EXPECT_NE(std::string::npos, r.out.find("Path error in txt file")) << r.out;
    }
}

} // namespace
