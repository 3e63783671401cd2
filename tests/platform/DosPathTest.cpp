#include "platform/DosPath.h"
#include "platform/CodePage.h"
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

TEST(DosPath, NamesBeyondAsciiAreReadInTheDataCodePage) {
    TempDir dir;
    // As a Joliet CD or a copied folder names them: UTF-8.
    WriteFileBytes(dir / "DOCS/\xC3\x9C"
                         "ber uns.htm",
                   std::string("x"));
    WriteFileBytes(dir / "DOCS/\xD0\x9F\xD1\x80\xD0\xB8.txt", std::string("x")); // При.txt
    ScopedChdir cd(dir.path());
    const std::string uber = "DOCS/\xC3\x9C"
                             "ber uns.htm";
    ASSERT_TRUE(SetDataCodePage("", NULL));
    struct Case {
        const char* dos; // single-byte text as the INI holds it
        std::string host;
    } cases[] = {
        {"DOCS\\\xDC"
         "ber uns.htm",
         uber}, // Ü in Windows-1252
        {"docs\\\xFC"
         "BER UNS.HTM",
         uber}, // ü matches Ü, any case
        {"DOCS\\\xC3\x9C"
         "ber uns.htm",
         uber}, // a line written in UTF-8
        {"DOCS\\\xC4"
         "ber uns.htm",
         "DOCS/\xC4"
         "ber uns.htm"}, // Ä: no such file
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveDosPath(c.dos), c.host) << c.dos;
    CFile f("DOCS\\\xDC"
            "BER UNS.HTM",
            CFile::modeRead);
    EXPECT_TRUE(f.IsOpen());

    // Another code page by number: Windows-1251 reads 0xCF 0xF0 0xE8 as При.
    ASSERT_TRUE(SetDataCodePage("1251", NULL));
    EXPECT_EQ(ResolveDosPath("DOCS\\\xCF\xD0\xC8.TXT"), "DOCS/\xD0\x9F\xD1\x80\xD0\xB8.txt");
    ASSERT_TRUE(SetDataCodePage("", NULL));
}

TEST(DosPath, OnlyKnownSingleByteCodePagesAreTaken) {
    std::string problem;
    for (const char* name : {"850", "437", "windows-1250", "ISO-8859-2"})
        EXPECT_TRUE(SetDataCodePage(name, &problem)) << name;
    for (const char* name : {"UTF-8", "932", "no-such-page"}) {
        problem.clear();
        EXPECT_FALSE(SetDataCodePage(name, &problem)) << name;
        EXPECT_NE(std::string::npos, problem.find(name)) << problem;
    }
    // Refused: Windows-1252 stays in force.
    EXPECT_EQ("\xC3\x9C", DataTextToHost("\xDC"));
    // Valid UTF-8 is kept; other bytes come from the code page.
    EXPECT_EQ("/home/j\xC3\xB6rg/\xC3\x9C", DataTextToHost("/home/j\xC3\xB6rg/\xDC"));
}
