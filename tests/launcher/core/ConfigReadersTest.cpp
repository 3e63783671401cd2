#include "launcher/core/ConfigReaders.h"

#include "tests/support/TestFiles.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Opens a temporary file holding `bytes`.
class BytesFile {
public:
    explicit BytesFile(const std::string& bytes) {
        WriteFileBytes(m_dir / "f.ini", bytes);
        m_file.Open((m_dir / "f.ini").c_str(), 0);
    }
    CFile* get() { return &m_file; }

private:
    TempDir m_dir;
    CFile m_file;
};

} // namespace

TEST(ReadLine, ResultsAndLineEnds) {
    struct Case {
        const char* bytes;
        int count;
        const char* text;
    } cases[] = {
        {"abc\r\nrest", 4, "abc"}, // CR LF: the CR counts, is not stored
        {"abc\nrest", 3, "abc"},   // bare LF
        {"\r\nrest", 1, ""},       // empty line with CR LF
        {"\nrest", 0, ""},         // empty line with bare LF
        {"", 0, ""},               // end of file before any byte
        {"abc", 3, "abc"},         // last line without a line end
        {"a\rb\n", 3, "a\rb"},     // a CR inside the line is data
    };
    for (const Case& c : cases) {
        BytesFile f(c.bytes);
        char buf[32];
        BOOL tooLong = TRUE;
        EXPECT_EQ(ReadLine(f.get(), buf, sizeof buf, &tooLong), c.count) << c.bytes;
        EXPECT_STREQ(buf, c.text) << c.bytes;
        EXPECT_FALSE(tooLong);
    }
}

TEST(ReadLine, ConsecutiveLinesAndOverLongLineNeverOverruns) {
    BytesFile f("0123456789\r\nnext\r\n");
    char buf[8 + 4];
    std::memset(buf, '#', sizeof buf);
    BOOL tooLong = FALSE;
    EXPECT_EQ(ReadLine(f.get(), buf, 8, &tooLong), 11);
    EXPECT_TRUE(tooLong);
    EXPECT_STREQ(buf, "0123456");                      // what fits, terminated
    EXPECT_EQ(std::string(buf + 8, 4), "####");        // nothing written past the capacity
    EXPECT_EQ(ReadLine(f.get(), buf, 8, &tooLong), 5); // the over-long line was consumed
    EXPECT_STREQ(buf, "next");
    EXPECT_FALSE(tooLong);
}

TEST(ReadLine, LineThatExactlyFillsTheBufferIsNotTooLong) {
    BytesFile f("1234567\r\n");
    char buf[8];
    BOOL tooLong = TRUE;
    EXPECT_EQ(ReadLine(f.get(), buf, sizeof buf, &tooLong), 8);
    EXPECT_STREQ(buf, "1234567");
    EXPECT_FALSE(tooLong);
}

TEST(ReadToken, StopsAtDelimiterKeepsLineEndsAndBoundsTheBuffer) {
    BytesFile f("640x480\r\n\n40, 3\r\n0123456789,");
    char buf[8];
    BOOL tooLong = TRUE;
    EXPECT_EQ(ReadToken(f.get(), buf, sizeof buf, 'x', &tooLong), 3);
    EXPECT_STREQ(buf, "640");
    EXPECT_EQ(ReadToken(f.get(), buf, sizeof buf, '\r', &tooLong), 3);
    EXPECT_STREQ(buf, "480");
    EXPECT_EQ(ReadToken(f.get(), buf, sizeof buf, ',', &tooLong), 4); // LF stays in the token
    EXPECT_STREQ(buf, "\n\n40");
    EXPECT_EQ(ReadToken(f.get(), buf, sizeof buf, ',', &tooLong), 14);
    EXPECT_TRUE(tooLong);
    EXPECT_STREQ(buf, " 3\r\n012");
    EXPECT_EQ(ReadToken(f.get(), buf, sizeof buf, ',', &tooLong), 0); // end of file
    EXPECT_STREQ(buf, "");
}
