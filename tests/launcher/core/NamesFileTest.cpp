// The names file: good and hostile files as a table (what is kept, which
// lines are refused and why), the bound on its size, reading it from a data
// directory copied in lower case, and writing it back.
#include "launcher/core/NamesFile.h"

#include "tests/support/TestFiles.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// "KEY=NAME" for every name held, default first, as one line for tables.
std::string Held(const NamesFile& f) {
    // The maps iterate in key order and the empty language sorts before the others, so the text is
    // the same on each run and can be compared whole.
    std::string s;
    auto add = [&s](const std::string& key, const std::map<std::string, std::string>& by) {
        for (const auto& entry : by)
            s += (s.empty() ? "" : "|") + key + (entry.first.empty() ? "" : "." + entry.first) +
                 "=" + entry.second;
    };
    add("title", f.title);
    // The array counts from 0 and the keys of the file from 1: buttons[9] prints as key 10.
    for (int k = 0; k < kNamedButtons; ++k)
        add(std::to_string(k + 1), f.buttons[k]);
    return s;
}

// Uses the same separator as the problem column of the table below, so a failure message can be
// compared with that column by eye.
std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& item : items)
        s += (s.empty() ? "" : "|") + item;
    return s;
}

// A bad line costs only itself: parsing still succeeds, the good lines around it are held, and the
// line number and reason go to the problem list. For a repeated key the earlier line wins, also
// when the two differ in case, as TITLE and title do.
TEST(NamesFileTest, KeepsGoodLinesAndRefusesEachBadOneWithItsReason) {
    const struct {
        const char* what;
        // A std::string, not a char pointer, because one row has a NUL inside a name; its literal
        // carries the s suffix so that the bytes after the NUL are kept.
        std::string bytes;
        // Null for the row with the longest name, whose expected text is built in the loop from
        // kMaxNameBytes.
        const char* held;
        const char* problems; // each problem's start, "|" between them
    } cases[] = {
        {"plain, CR LF, comments and blank lines",
         "# a comment\r\n\r\ntitle = Sunrise Demo\r\n1 = Install\r\n  # indented comment\r\n"
         "10=Quit\r\n",
         "title=Sunrise Demo|1=Install|10=Quit", ""},
        {"languages, keys in any case, blanks and tabs trimmed, inner tab a space",
         "Title.DE\t=\tSunrise-Demo \n1.fr = Installer\n2.fil = Mag\tsimula\n1 = Install",
         "title.de=Sunrise-Demo|1=Install|1.fr=Installer|2.fil=Mag simula", ""},
        {"a byte-order mark, UTF-8 names, '=' and '#' inside a name",
         "\xEF\xBB\xBFtitle = \xC3\x9C"
         "bersicht\n1 = a = b # c\n",
         "title=\xC3\x9C"
         "bersicht|1=a = b # c",
         ""},
        {"unknown keys: a later version's, out of range, bad language, leading zero",
         "hint = x\n0 = x\n11 = x\n1.d = x\n1.deu1 = x\n01 = x\n1.de_DE = x\n = x\n2 = kept\n",
         "2=kept",
         "line 1: unknown key 'hint'|line 2: unknown key '0'|line 3: unknown key '11'|"
         "line 4: unknown key '1.d'|line 5: unknown key '1.deu1'|line 6: unknown key '01'|"
         "line 7: unknown key '1.de_DE'|line 8: unknown key ''"},
        {"no '=' and an empty name", "just words\n1 =\n2 = ok\n", "2=ok",
         "line 1: no '='|line 2: the name for '1' is empty"},
        {"a repeated key: the first holds", "1 = first\n1 = second\nTITLE = a\ntitle = b\n",
         "title=a|1=first", "line 2: '1' again|line 4: 'title' again"},
        {"bad UTF-8: a stray byte, an overlong form, a surrogate; the rest kept",
         "1 = Caf\xE9\n2 = \xC0\xAF\n3 = \xED\xA0\x80\n4 = ok\n", "4=ok",
         "line 1: holds text that is not valid UTF-8|line 2: holds text that is not valid UTF-8|"
         "line 3: holds text that is not valid UTF-8"},
        {"control characters: escape, NUL, a lone CR, C1 as UTF-8",
         "1 = a\x1b[2Jb\n2 = a\0b\n3 = a\rb\n4 = a\xC2\x85"
         "b\n5 = ok"s,
         "5=ok",
         "line 1: holds a control character|line 2: holds a control character|"
         "line 3: holds a control character|line 4: holds a control character"},
        {"a name of the longest length kept, one byte more refused, never cut",
         "1 = " + std::string(kMaxNameBytes, 'x') + "\n2 = " + std::string(kMaxNameBytes + 1, 'y'),
         nullptr, "line 2: the name for '2' is longer than 200 bytes"},
        {"a last line without a line end, a file of nothing", "title = end", "title=end", ""},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each row, so names from one row cannot satisfy the next.
        NamesFile f;
        std::vector<std::string> problems;
        EXPECT_TRUE(ParseNamesFile(c.bytes, &f, &problems));
        if (c.held != nullptr)
            EXPECT_EQ(Held(f), c.held);
        else
            EXPECT_EQ(Held(f), "1=" + std::string(kMaxNameBytes, 'x'));
        const std::string expected = c.problems;
        // One separator stands between two problems, so the count is the separators plus one, or
        // zero for an empty text. This has to be an ASSERT: the walk below pairs problems with
        // pieces of the text and relies on equal counts.
        ASSERT_EQ(problems.size(),
                  expected.empty() ? 0u : std::count(expected.begin(), expected.end(), '|') + 1u)
            << Joined(problems);
        size_t start = 0;
        for (const std::string& p : problems) {
            // For the last problem find gives npos; substr then clamps the huge length to the rest
            // of the text, and the wrapped start that follows is not used again.
            const size_t end = expected.find('|', start);
            const std::string want = expected.substr(start, end - start);
            // Compares only the start, which leaves the rest of each message free to be reworded.
            EXPECT_EQ(p.compare(0, want.size(), want), 0) << p << " / " << want;
            start = end + 1;
        }
    }
}

TEST(NamesFileTest, RefusesAFileBeyondItsBoundWholeAndTakesOneAtIt) {
    std::string atBound = "1 = kept\n";
    // The padding is one long comment line, so it brings the file to its bound without adding a
    // name or a problem.
    atBound += std::string(kMaxNamesFileBytes - atBound.size(), '#');
    NamesFile f;
    std::vector<std::string> problems;
    EXPECT_TRUE(ParseNamesFile(atBound, &f, &problems));
    EXPECT_EQ(Held(f), "1=kept");
    EXPECT_TRUE(problems.empty());
    // The same object is passed again while it still holds the name from the accepted file.
    // Finding it empty afterwards shows that a refusal also clears old names, so a caller never
    // keeps a mix of two files.
    EXPECT_FALSE(ParseNamesFile(atBound + "#", &f, &problems));
    EXPECT_TRUE(f.Empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("larger than 64 KiB"), std::string::npos);
}

TEST(NamesFileTest, ReadsTheFileOfTheCurrentDirectoryAsTheConfigurationIsFound) {
    TempDir dir;
    // Declared after the temporary directory and so destroyed before it, while that directory
    // still exists.
    ScopedChdir in(dir.path());
    NamesFile f;
    std::vector<std::string> problems;
    // A missing file is an ordinary state with its own result, not a problem to report.
    EXPECT_EQ(ReadNamesFile(&f, &problems), NamesFileState::kAbsent);
    EXPECT_TRUE(problems.empty());

    // Copied from a CD in lower case, as the configuration is found too.
    WriteFileBytes(dir / "files/brino.nam", "title = T\n1 = One\nbad\n");
    // The bad third line does not change the result: kRead means the file was taken, not that each
    // line was good.
    EXPECT_EQ(ReadNamesFile(&f, &problems), NamesFileState::kRead);
    EXPECT_EQ(Held(f), "title=T|1=One");
    // Here the message is compared to its end, unlike in the table above.
    EXPECT_EQ(Joined(problems), "line 3: no '=' between a key and a name; left out");

    // A huge file is not read into memory beyond its bound.
    problems.clear();
    // The first line is valid and would be held if the start of the file were parsed; the refusal
    // covers the file as a whole and also drops the names left from the previous read.
    WriteFileBytes(dir / "files/brino.nam", "1 = x\n" + std::string(4 << 20, '#'));
    EXPECT_EQ(ReadNamesFile(&f, &problems), NamesFileState::kRefused);
    EXPECT_TRUE(f.Empty());
    EXPECT_EQ(problems.size(), 1u);
}

TEST(NamesFileTest, WrittenTextReadsBackTheSameNames) {
    NamesFile names;
    names.title[""] = "Sunrise Demo";
    names.title["de"] = "Sonnenaufgang";
    names.buttons[0][""] = "Install";
    // A '#' starts a comment only at the start of a line, so inside a name it must survive writing
    // and reading.
    names.buttons[0]["fr"] = "Installer # pas un commentaire";
    // This button has a German name and no default; the way back must not invent one.
    names.buttons[1]["de"] = "Nur deutsch";
    names.buttons[9][""] = "Quit = leave";
    const std::string text = NamesFileText(names);
    // The first line feed must directly follow a carriage return. With no line end at all the two
    // sides would be npos and 0, so the check fails then too.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1); // CR LF line ends
    NamesFile back;
    std::vector<std::string> problems;
    ASSERT_TRUE(ParseNamesFile(text, &back, &problems));
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    EXPECT_EQ(Held(back), Held(names));
    // The default's empty key is not listed as a language, and "de", used by the title and a
    // button, appears once.
    EXPECT_EQ(back.Languages(), (std::vector<std::string>{"de", "fr"}));
}

// Lets a caller test a name before writing it. A trailing tab is reported as a control character,
// not as padding, although the reader accepts tabs and trims them.
TEST(NamesFileTest, NameProblemRefusesWhatTheReaderWouldNotGiveBack) {
    const struct {
        std::string name;
        const char* problem; // its start, or "" when the name can be written
    } cases[] = {
        {"Install", ""},
        {"\xC3\x9C"
         "bersicht",
         ""},
        {"", "is empty"},
        {" padded", "begins or ends"},
        {"padded\t", "holds a control"},
        {"two\nlines", "holds a control"},
        {"Caf\xE9", "holds text that is not valid UTF-8"},
        {std::string(kMaxNameBytes + 1, 'x'), "is longer than"},
    };
    for (const auto& c : cases) {
        const std::string p = NameProblem(c.name);
        EXPECT_EQ(p.compare(0, std::string(c.problem).size(), c.problem), 0) << c.name << ": " << p;
        // An empty expected start matches any text in the comparison above, so this line is what
        // proves that a good name gives no problem.
        EXPECT_EQ(p.empty(), std::string(c.problem).empty()) << c.name;
    }
}

} // namespace
