/*
 * Feeds small configuration files to the two readers, ReadViewConfig for the whole file and
 * ReadFrameConfig for the picture size, and compares values, messages and findings. Many tests
 * take the same example text, replace one piece of it and check what that alone changes. The
 * readers open INI_FILE relative to the working directory, so the file has to be written into a
 * temporary directory and that directory entered before either is called. Reading and judging are
 * separate: numbers that are well formed but out of range pass the reading and are refused by
 * ConfigWithinLimits.
 */
#include "launcher/core/LaunchConfig.h"

#include "platform/File.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Nine fixed lines, then three lines for each button, so the third line's count has to agree with
// the records below it. Tests find their place by searching for these texts, and a changed value
// must stay unique enough for that search. The blanks in the last button's second area are
// deliberate input.
const char* const kExampleLines[] = {
    "SOUND\\TICK.WAV",
    "SOUND\\PRESS.WAV",
    "3",
    "24",
    "80",
    "10",
    "60",
    "FILES\\SCREEN.PAK",
    "640x480",
    "40,380,190,420",
    "60,300,170,370",
    "INSTALL\\SETUP.EXE",
    "245,380,395,420",
    "-1,-1,-1,-1",
    "TOUR\\TOUR.EXE",
    "450,380,600,420",
    "470, 300, 580, 370",
    "EXTRAS\\VIEWER.EXE",
};

// The example file, every line ended by `eol` except where `first8` says
// otherwise for lines 1 to 8.
std::string Example(const char* first8 = "\r\n") {
    std::string s;
    int line = 1;
    for (const char* text : kExampleLines)
        s += std::string(text) + (line++ <= 8 ? first8 : "\r\n");
    return s;
}

// Stands in for the message box: it keeps the texts, so a test can count them and nothing waits
// for a user.
class Collect : public ConfigMessageSink {
public:
    void ShowMessage(const char* text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Everything one reading gives back. Use a fresh one for each file, so that values and findings of
// an earlier file cannot be taken for those of the next.
struct Reading {
    CLaunchConfig config;
    Collect sink;
    std::vector<std::string> problems;
    BOOL ok = FALSE;
};

void Read(const std::string& bytes, Reading& r) {
    TempDir dir;
    WriteFileBytes(dir / "FILES/BRINO.INI", bytes);
    // Declared after the directory, so it is destroyed first and the working directory is left
    // before the temporary one goes away.
    ScopedChdir cd(dir.path());
    r.ok = ReadViewConfig(INI_FILE, r.config, r.sink, &r.problems);
}

void ExpectRect(const RECT& r, int l, int t, int rr, int b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

// Shared by each test whose change to the file must not alter any value.
void ExpectExampleValues(const CLaunchConfig& c) {
    EXPECT_STREQ(c.m_szIntroSound, "SOUND\\TICK.WAV");
    EXPECT_STREQ(c.m_szButtonSound, "SOUND\\PRESS.WAV");
    EXPECT_EQ(c.m_nButtons, 3);
    EXPECT_EQ(c.m_nIntroFrames, 24);
    EXPECT_EQ(c.m_nIntroPeriod, 80);
    EXPECT_EQ(c.m_nButtonFrames, 10);
    EXPECT_EQ(c.m_nButtonPeriod, 60);
    EXPECT_STREQ(c.m_szPakFile, "FILES\\SCREEN.PAK");
    EXPECT_EQ(c.m_cxPicture, 640);
    EXPECT_EQ(c.m_cyPicture, 480);
    ExpectRect(c.m_aButtons[0].rcArea1, 40, 380, 190, 420);
    ExpectRect(c.m_aButtons[0].rcArea2, 60, 300, 170, 370);
    EXPECT_STREQ(c.m_aButtons[0].szProgram, "INSTALL\\SETUP.EXE");
    ExpectRect(c.m_aButtons[1].rcArea2, -1, -1, -1, -1);
    EXPECT_STREQ(c.m_aButtons[1].szProgram, "TOUR\\TOUR.EXE");
    ExpectRect(c.m_aButtons[2].rcArea2, 470, 300, 580, 370); // blanks after commas
    EXPECT_STREQ(c.m_aButtons[2].szProgram, "EXTRAS\\VIEWER.EXE");
    // The first entry past the count of three: the reader must leave it at zero.
    ExpectRect(c.m_aButtons[3].rcArea1, 0, 0, 0, 0);
}

} // namespace

TEST(ViewConfig, ExampleFileWithEitherLineEndOnLinesOneToEight) {
    for (const char* eol : {"\r\n", "\n"}) {
        Reading r;
        Read(Example(eol), r);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.sink.messages.empty());
        EXPECT_TRUE(r.problems.empty());
        ExpectExampleValues(r.config);
        EXPECT_TRUE(ConfigWithinLimits(r.config));
    }
}

TEST(ViewConfig, LastPathReadWholeWithOrWithoutFinalLineEnd) {
    std::string s = Example();
    // Takes off the CR LF of the last line, so the file ends right after the program's name.
    s.erase(s.size() - 2);
    Reading r;
    Read(s, r);
    EXPECT_STREQ(r.config.m_aButtons[2].szProgram, "EXTRAS\\VIEWER.EXE");
}

// A number line is read leniently: leading blanks and a sign are accepted, reading stops at the
// first character that is no digit, and a line without digits gives 0. Even -3 passes as a button
// count here, since range is left to ConfigWithinLimits.
TEST(ViewConfig, NumberLineForms) {
    struct Case {
        const char* line;
        int value;
    } cases[] = {{"12abc", 12}, {"abc", 0}, {"  7", 7}, {"\t-3", -3}, {"+5", 5}, {"", 0}};
    for (const Case& c : cases) {
        Reading r;
        Read(std::string("a\r\nb\r\n") + c.line + "\r\n", r);
        EXPECT_EQ(r.config.m_nButtons, c.value) << c.line;
        EXPECT_TRUE(r.ok) << c.line;
    }
}

// The message depends on how many characters the line counts, not on whether its value is empty:
// CR LF leaves one, the CR, while a bare LF or the end of the file leaves none.
TEST(ViewConfig, EmptySoundLinesShowTheMessageOncePerLine) {
    struct Case {
        std::string bytes;
        size_t messages;
    } cases[] = {
        {"\r\nB.WAV\r\n", 0}, // CR LF counts 1: empty value, no message
        {"\nB.WAV\r\n", 1},   // bare LF counts 0
        {"A.WAV\r\n\n", 1},
        {"", 2}, // empty file: both lines
    };
    for (const Case& c : cases) {
        Reading r;
        Read(c.bytes, r);
        EXPECT_EQ(r.sink.messages.size(), c.messages) << c.bytes;
        for (const std::string& m : r.sink.messages)
            EXPECT_EQ(m, "Error in init.txt");
        // A search backwards from position 0 can match only at the start, so this asks whether the
        // input begins with "A.WAV".
        EXPECT_STREQ(r.config.m_szIntroSound, c.bytes.rfind("A.WAV", 0) == 0 ? "A.WAV" : "");
    }
}

TEST(ViewConfig, FileEndingEarlyLeavesZerosAndEmptyStrings) {
    // Ends after line 5.
    Reading early;
    // Five lines, the last being the introduction's period. It announces two buttons, yet their
    // missing records only leave zeros.
    Read("I.WAV\r\nB.WAV\r\n2\r\n4\r\n50\r\n", early);
    EXPECT_EQ(early.config.m_nIntroPeriod, 50);
    EXPECT_EQ(early.config.m_nButtonFrames, 0);
    EXPECT_STREQ(early.config.m_szPakFile, "");
    EXPECT_EQ(early.config.m_cxPicture, 0);
    ExpectRect(early.config.m_aButtons[1].rcArea1, 0, 0, 0, 0);
    EXPECT_TRUE(early.ok);

    // Ends inside button 1's first area line.
    std::string s = Example();
    // Keeps the text up to and including the second comma, so the area has a left and a top but no
    // right or bottom.
    s = s.substr(0, s.find("245,380,") + 8);
    Reading inside;
    Read(s, inside);
    EXPECT_STREQ(inside.config.m_aButtons[0].szProgram, "INSTALL\\SETUP.EXE");
    ExpectRect(inside.config.m_aButtons[1].rcArea1, 245, 380, 0, 0);
    ExpectRect(inside.config.m_aButtons[2].rcArea1, 0, 0, 0, 0);
    EXPECT_STREQ(inside.config.m_aButtons[1].szProgram, "");
}

TEST(ViewConfig, NoButtonsReadsNothingAfterTheSizeLine) {
    std::string s = Example();
    // The line ends are part of the search so that it matches a line holding just 3, not a 3
    // inside another number.
    s.replace(s.find("\r\n3\r\n"), 5, "\r\n0\r\n");
    // With a count of 0 this line is never parsed; with any button it would be an area line
    // without commas.
    s.replace(s.find("40,380,190,420"), 14, "garbage without delimiters");
    Reading r;
    Read(s, r);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.config.m_nButtons, 0);
    ExpectRect(r.config.m_aButtons[0].rcArea1, 0, 0, 0, 0);
    EXPECT_STREQ(r.config.m_aButtons[0].szProgram, "");
}

TEST(ViewConfig, MalformedFilesAreRefusedWithTheMessageAndNoOverrun) {
    struct Case {
        const char* what;
        std::string find;
        std::string replace;
        // Left empty, it matches any finding, because every string starts with the empty one.
        std::string problem = ""; // the start of the first finding, when it matters
    } cases[] = {
        {"over-long sound path", "SOUND\\TICK.WAV", std::string(300, 'A')},
        {"over-long pak path", "FILES\\SCREEN.PAK", std::string(260, 'P')},
        {"over-long number line", "\r\n24\r\n", "\r\n" + std::string(250, '1') + "\r\n"},
        {"number beyond int", "\r\n80\r\n", "\r\n99999999999\r\n"},
        {"size line without x", "640x480", "640X480"},
        {"size line with bare LF", "640x480\r\n", "640x480\n", "line 9: ends with LF alone"},
        {"area line with bare LF", "40,380,190,420\r\n", "40,380,190,420\n",
         "line 10: ends with LF alone"},
        {"area line with three fields", "60,300,170,370", "60,300,170"},
        {"over-long program path", "TOUR\\TOUR.EXE", std::string(5000, 'T')},
    };
    for (const Case& c : cases) {
        std::string s = Example();
        size_t at = s.find(c.find);
        // Stops the test if the example no longer contains the text, as replacing at npos would
        // throw.
        ASSERT_NE(at, std::string::npos) << c.what;
        s.replace(at, c.find.size(), c.replace);
        Reading r;
        Read(s, r);
        EXPECT_FALSE(r.ok) << c.what;
        ASSERT_FALSE(r.problems.empty()) << c.what;
        EXPECT_EQ(0u, r.problems[0].rfind(c.problem, 0)) << r.problems[0];
        // The refusal's message comes after the reading, from the launcher.
        EXPECT_TRUE(r.sink.messages.empty()) << c.what;
        // Every string member stays terminated within its buffer.
        EXPECT_LT(strnlen(r.config.m_szIntroSound, 255), 255u) << c.what;
        // strnlen returns the limit itself when it meets no terminator, so a result below the
        // limit proves there is one inside the buffer.
        EXPECT_LT(strnlen(r.config.m_szPakFile, 260), 260u) << c.what;
        for (const LAUNCHBUTTON& b : r.config.m_aButtons)
            EXPECT_LT(strnlen(b.szProgram, 4096), 4096u) << c.what;
    }
}

TEST(ViewConfig, OverLongPathIsDroppedNotCut) {
    std::string s = Example();
    // 5 + 4100 + 4 = 4109 characters, more than the 4096 a program's path may occupy. The reader
    // has to consume the whole line all the same, or the next button's record would start in the
    // middle of this one.
    s.replace(s.find("TOUR\\TOUR.EXE"), 13, "TOUR\\" + std::string(4100, 'T') + ".EXE");
    Reading r;
    Read(s, r);
    EXPECT_STREQ(r.config.m_aButtons[1].szProgram, ""); // never a truncated program name
    EXPECT_STREQ(r.config.m_aButtons[2].szProgram, "EXTRAS\\VIEWER.EXE");
    EXPECT_FALSE(r.ok);
}

TEST(ViewConfig, MalformedNumbersKeepThePlainReadingsValues) {
    // No lower-case x: the width field runs on through the rest of the file,
    // as the plain reader's would; the height and the buttons then read
    // nothing. The values are those the plain reading gives.
    std::string s = Example();
    s.replace(s.find("640x480"), 7, "640X480");
    Reading r;
    Read(s, r);
    EXPECT_FALSE(r.ok);
    // The field is far too long, but the number at its start still counts: reading stops at the X.
    EXPECT_EQ(r.config.m_cxPicture, 640);
    EXPECT_EQ(r.config.m_cyPicture, 0);
    ExpectRect(r.config.m_aButtons[0].rcArea1, 0, 0, 0, 0);
    // An area line ended by a bare LF: its last field takes the next line
    // up to its CR, and reading goes on from there in step with the file.
    s = Example();
    // Only the CR is removed. The fourth field becomes "420", LF and the whole of the next line,
    // and its number ends at the LF, so the area still reads right although the file is refused.
    s.replace(s.find("40,380,190,420\r\n"), 16, "40,380,190,420\n");
    // The assignment resets the result and passes it on, so nothing of the first half's reading
    // remains.
    Read(s, r = Reading());
    EXPECT_FALSE(r.ok);
    ExpectRect(r.config.m_aButtons[0].rcArea1, 40, 380, 190, 420);
}

TEST(ViewConfig, MoreButtonsThanTheTableReadsTenAndIsRefused) {
    std::string s = Example();
    s.replace(s.find("\r\n3\r\n"), 5, "\r\n12\r\n");
    Reading r;
    Read(s, r);
    // The count is kept as written instead of being cut to the table's size; otherwise
    // ConfigWithinLimits could not see that it is too large.
    EXPECT_EQ(r.config.m_nButtons, 12);
    std::vector<std::string> problems;
    EXPECT_FALSE(ConfigWithinLimits(r.config, &problems));
    EXPECT_FALSE(problems.empty());
}

TEST(ViewConfig, MissingFileThrows) {
    TempDir dir;
    ScopedChdir cd(dir.path());
    CLaunchConfig config;
    Collect sink;
    EXPECT_THROW(ReadViewConfig(INI_FILE, config, sink), CFileException);
    int cx, cy;
    EXPECT_THROW(ReadFrameConfig(INI_FILE, &cx, &cy), CFileException);
    // The throw must not leave a file open behind it.
    EXPECT_EQ(CFile::OpenCount(), 0);
}

// The slots needed are I + N * F and may reach 257: 1 + 8 * 32 just fits, 2 + 8 * 32 = 258 does
// not. The last row guards the arithmetic: in 32 bits 10 * 2147483647 wraps to -10, and adding 1
// gives -9, which would look small enough.
TEST(ConfigLimits, EachBrokenLimitIsRefused) {
    struct Case {
        const char* what;
        int N, I, F, introPeriod, buttonPeriod, cx, cy;
        bool ok;
    } cases[] = {
        {"example", 3, 24, 10, 80, 60, 640, 480, true},
        {"full table", 8, 1, 32, 80, 60, 640, 480, true}, // 1 + 256 = 257
        {"one slot too many", 8, 2, 32, 80, 60, 640, 480, false},
        {"no buttons, no frame count", 0, 5, 0, 80, 60, 640, 480, true},
        {"eleven buttons", 11, 1, 1, 80, 60, 640, 480, false},
        {"negative buttons", -1, 1, 1, 80, 60, 640, 480, false},
        {"no introduction", 1, 0, 1, 80, 60, 640, 480, false},
        {"buttons without frames", 1, 1, 0, 80, 60, 640, 480, false},
        {"negative period", 1, 1, 1, -5, 60, 640, 480, false},
        {"zero periods", 1, 1, 1, 0, 0, 640, 480, true},
        {"zero width", 1, 1, 1, 80, 60, 0, 480, false},
        {"huge height", 1, 1, 1, 80, 60, 640, 100000, false},
        {"product overflow", 10, 1, 2147483647, 80, 60, 640, 480, false},
    };
    for (const Case& c : cases) {
        // Only the seven numbers are set. Paths and areas stay as constructed, and the accepted
        // rows show that the limits do not depend on them.
        CLaunchConfig config;
        config.m_nButtons = c.N;
        config.m_nIntroFrames = c.I;
        config.m_nButtonFrames = c.F;
        config.m_nIntroPeriod = c.introPeriod;
        config.m_nButtonPeriod = c.buttonPeriod;
        config.m_cxPicture = c.cx;
        config.m_cyPicture = c.cy;
        std::vector<std::string> problems;
        EXPECT_EQ(ConfigWithinLimits(config, &problems) != FALSE, c.ok) << c.what;
        // A refusal must come with a reason, and an accepted configuration with none.
        EXPECT_EQ(problems.empty(), c.ok) << c.what;
    }
}

TEST(FrameConfig, ReadsOnlyThePictureSize) {
    TempDir dir;
    ScopedChdir cd(dir.path());
    struct Case {
        std::string bytes;
        BOOL ok;
        int cx, cy;
        std::string problem = ""; // part of the finding, when it matters
    } cases[] = {
        {Example(), TRUE, 640, 480},
        {Example("\n"), TRUE, 640, 480},
        {"1\n2\n3\n4\n5\n6\n7\n8\n 320x 200\r\n", TRUE, 320, 200},
        {"1\n2\n3\n4\n5\n6\n7\n8\n320*200\r\n1,2,3,4\r\n", FALSE, 0, 0},
        {"1\n2\n3\n4\n5\n6\n7\n8\n0x200\r\n", FALSE, 0, 200},
        {"1\n2\n3\n4\n5\n6\n7\n8\n640x480\n1,2,3,4\n", FALSE, 0, 0, "ends with LF alone"},
        {"", FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir / "FILES/BRINO.INI", c.bytes);
        // Values no row expects, so a size that was never written cannot pass for one that was
        // read.
        int cx = -7, cy = -7;
        std::string problem;
        EXPECT_EQ(ReadFrameConfig(INI_FILE, &cx, &cy, &problem), c.ok) << c.bytes;
        EXPECT_EQ(problem.empty(), c.ok != FALSE) << c.bytes;
        EXPECT_NE(std::string::npos, problem.find(c.problem)) << problem;
        // After a refusal the sizes are not to be relied on, so they are compared only for
        // accepted files.
        if (c.ok) {
            EXPECT_EQ(cx, c.cx);
            EXPECT_EQ(cy, c.cy);
        }
    }
}

// Both readings take a file of exactly 1 MiB (the example, then padding no
// line reaches) with its values; one byte more and both refuse it, saying
// why.
TEST(ConfigSizeLimit, ExactlyOneMiBIsReadOneByteMoreIsRefused) {
    TempDir dir;
    ScopedChdir cd(dir.path());
    const std::string example = Example();
    const size_t kMiB = size_t(1) << 20;
    for (size_t size : {kMiB, kMiB + 1}) {
        SCOPED_TRACE(size);
        // The example ends with CR LF, so the padding forms a line of its own after the last
        // button and cannot change a value.
        WriteFileBytes(dir / "FILES/BRINO.INI", example + std::string(size - example.size(), 'x'));
        const bool fits = size <= kMiB;
        Reading r;
        // Called directly because Read makes a temporary directory of its own, and both readers
        // are to see this same file.
        r.ok = ReadViewConfig(INI_FILE, r.config, r.sink, &r.problems);
        int cx = 0, cy = 0;
        std::string problem;
        const BOOL frameOk = ReadFrameConfig(INI_FILE, &cx, &cy, &problem);
        if (fits) {
            EXPECT_TRUE(r.ok);
            EXPECT_TRUE(r.problems.empty());
            ExpectExampleValues(r.config);
            EXPECT_TRUE(frameOk) << problem;
            EXPECT_EQ(640, cx);
            EXPECT_EQ(480, cy);
        } else {
            EXPECT_FALSE(r.ok);
            // Comparing the whole list also shows that the size is the only finding: nothing is
            // reported about the lines themselves.
            EXPECT_EQ(std::vector<std::string>{"the file is larger than 1 MiB"}, r.problems);
            EXPECT_FALSE(frameOk);
            EXPECT_EQ("the file is larger than 1 MiB", problem);
        }
        EXPECT_EQ(CFile::OpenCount(), 0);
    }
}

// Number fields are read into 200 bytes: 199 characters are read, 200 make
// the file malformed on that line even when the part that fits would parse
// (leading zeros or blanks before the digits). Every kind of number field,
// in both readings where they read it. (Line 10's first field also holds
// the LF the size line leaves, as the plain reading has it, so it takes one
// character less.)
TEST(ConfigFieldLength, ANumberOneCharacterLongerThanItsBufferIsMalformedOnItsLine) {
    TempDir dir;
    ScopedChdir cd(dir.path());
    // Widens `digits` to n characters with `pad` in front.
    auto widen = [](const std::string& digits, size_t n, char pad) {
        // Needs n to be at least the number of digits, as the subtraction is unsigned. For "24"
        // and 199 it puts 197 pad characters in front.
        return std::string(n - digits.size(), pad) + digits;
    };
    const struct {
        const char* what;
        int line;
        std::string find;   // in the example
        std::string before; // kept before the widened number
        std::string digits; // the number widened
        std::string after;  // kept after it
        char pad;
    } cases[] = {
        {"number line", 4, "\r\n24\r\n", "\r\n", "24", "\r\n", '0'},
        {"number line, blanks", 7, "\r\n60\r\n", "\r\n", "60", "\r\n", ' '},
        {"picture width", 9, "640x480", "", "640", "x480", '0'},
        {"picture height", 9, "640x480", "640x", "480", "", ' '},
        {"area field", 10, "40,380,190,420", "40,", "380", ",190,420", '0'},
        {"first area field", 11, "60,300,170,370", "", "60", ",300,170,370", '0'},
        {"last area field", 14, "-1,-1,-1,-1", "-1,-1,-1,", "-1", "", ' '},
    };
    for (const auto& c : cases) {
        for (size_t n : {199u, 200u}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(n) + " characters");
            std::string s = Example();
            const size_t at = s.find(c.find);
            ASSERT_NE(std::string::npos, at);
            s.replace(at, c.find.size(), c.before + widen(c.digits, n, c.pad) + c.after);
            Reading r;
            Read(s, r);
            // Read's own directory is already gone, so the same text is written again for the
            // second reader.
            WriteFileBytes(dir / "FILES/BRINO.INI", s);
            int cx = 0, cy = 0;
            std::string frameProblem;
            const BOOL frameOk = ReadFrameConfig(INI_FILE, &cx, &cy, &frameProblem);
            if (n == 199) {
                EXPECT_TRUE(r.ok) << JoinProblems(r.problems);
                // Padding does not change a number's value, so the example's values must all come
                // back.
                ExpectExampleValues(r.config);
                EXPECT_TRUE(frameOk) << frameProblem;
                EXPECT_EQ(640, cx);
                EXPECT_EQ(480, cy);
                continue;
            }
            EXPECT_FALSE(r.ok);
            // Exactly one finding: the reader skips the rest of the long field and stays in step,
            // so the lines after it raise no errors of their own.
            ASSERT_EQ(1u, r.problems.size()) << JoinProblems(r.problems);
            const std::string where = "line " + std::to_string(c.line) + ": ";
            EXPECT_EQ(0u, r.problems[0].rfind(where, 0)) << r.problems[0];
            // The frame reads line 9 alone.
            EXPECT_EQ(c.line != 9, frameOk != FALSE) << frameProblem;
            if (c.line == 9) {
                EXPECT_EQ(0u, frameProblem.rfind(where, 0)) << frameProblem;
            }
        }
    }
}
