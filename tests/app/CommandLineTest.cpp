// brino's command line: what each form prints, where, and its exit status;
// the options it hands on; the change into the data directory.
#include "tests/support/TestFiles.h"

#include "app/CommandLine.h"
#include "app/ErrorReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

// Result of one command line, with both streams copied into strings so that a test can look at
// them after the streams are gone.
struct Parse {
    EarlyExit status; // empty: the launcher runs
    LaunchOptions options;
    std::string out;
    std::string err;
};

// Takes the list by value so that the program's name can go in front as argv[0]. The parser is
// given the count, and no NULL follows the last pointer.
Parse ParseArgs(std::vector<const char*> args) {
    args.insert(args.begin(), "brino");
    Parse p;
    std::ostringstream out, err;
    p.status = ParseCommandLine(static_cast<int>(args.size()), args.data(), &p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

// Runs one table of command lines. A text in the table need only occur somewhere in its stream, so
// wording around it may change; an empty text demands a silent stream.
TEST(CommandLine, EachFormGivesItsStatusAndWritesWhereItShould) {
    const struct {
        std::vector<const char*> args;
        EarlyExit status;
        const char* out; // expected in stdout ("" : stdout empty)
        const char* err; // expected in stderr ("" : stderr empty)
    } cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--help"}, kExitOk, "Usage: brino", ""},
        {{"-h"}, kExitOk, "--fullscreen", ""},
        {{"--version"}, kExitOk, "brino 0.2.0\n", ""},
        {{"--bogus"}, kExitUsage, "", "brino: unknown option --bogus\nUsage: brino"},
        {{"--bogus=3", "."}, kExitUsage, "", "brino: unknown option --bogus\n"},
        {{"--fulscreen"}, kExitUsage, "", "--fulscreen (did you mean --fullscreen?)"},
        {{"--dryrun", "."}, kExitUsage, "", "(did you mean --dry-run?)"},
        {{"--scale"}, kExitUsage, "", "Usage: brino"},
        {{"--scale", "0"}, kExitUsage, "", "--scale"},
        {{"--scale", "9"}, kExitUsage, "", "--scale"},
        {{"--scale", "1.5"}, kExitUsage, "", "--scale"},
        {{"--scale", "big"}, kExitUsage, "", "--scale"},
        {{"one", "two"}, kExitUsage, "", "brino: too many arguments: 'two'\nUsage: brino"},
        {{"--memory-limit", "12X"}, kExitUsage, "", "'12X' is not a size"},
        {{"--memory-limit", "0"}, kExitUsage, "", "lets no picture load"},
        {{"--memory-limit", "99999999G"}, kExitUsage, "", "more than this build can address"},
        {{"--memory-limit"}, kExitUsage, "", "--memory-limit"},
        {{"--lang", "4x"}, kExitUsage, "", "--lang"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* a : c.args)
            line += std::string(a) + " ";
        Parse p = ParseArgs(c.args);
        EXPECT_EQ(c.status, p.status) << line;
        const std::string pointer = "Run 'brino --help' for more information.\n";
        // Compares the tail of stderr with the 41 characters of the pointer line. The min keeps
        // the unsigned subtraction from wrapping: for 100 characters the tail starts at 59, and
        // for an empty stderr it starts at 0, so the check fails normally instead of substr
        // throwing.
        if (c.status == kExitUsage) { // the mistake, the usage, then where the help is
            EXPECT_EQ(pointer, p.err.substr(p.err.size() - std::min(p.err.size(), pointer.size())))
                << line;
        }
        // The empty case needs its own check: find("") succeeds at 0 in whatever text it is given,
        // so it would not notice unwanted output.
        if (*c.out == '\0')
            EXPECT_EQ("", p.out) << line;
        else
            EXPECT_NE(std::string::npos, p.out.find(c.out)) << line << "\n" << p.out;
        if (*c.err == '\0')
            EXPECT_EQ("", p.err) << line;
        else
            EXPECT_NE(std::string::npos, p.err.find(c.err)) << line << "\n" << p.err;
    }
}

TEST(CommandLine, TheOptionsReachTheLauncher) {
    Parse p = ParseArgs({});
    EXPECT_EQ(0, p.options.nScale); // automatic
    EXPECT_FALSE(p.options.bFullScreen || p.options.bMute || p.options.bDryRun);
    EXPECT_EQ("", p.options.dataDir);

    // Every switch at once, with the data directory as the one positional argument.
    p = ParseArgs({"--scale", "3", "--fullscreen", "--mute", "--dry-run", "/media/cdrom"});
    ASSERT_EQ(std::nullopt, p.status);
    EXPECT_EQ(3, p.options.nScale);
    EXPECT_TRUE(p.options.bFullScreen && p.options.bMute && p.options.bDryRun);
    EXPECT_EQ("/media/cdrom", p.options.dataDir);

    // Given twice, the first value holds, as in every program of the project.
    EXPECT_EQ(2, ParseArgs({"--scale", "2", "--scale=3"}).options.nScale);

    // This parse is also the source of the default memory limit and languages checked further
    // down, so it must not be given those options.
    p = ParseArgs({"--scale=auto", "."});
    ASSERT_EQ(std::nullopt, p.status);
    EXPECT_EQ(0, p.options.nScale);
    EXPECT_EQ(8, ParseArgs({"--scale", "8"}).options.nScale);

    EXPECT_EQ(0u, p.options.nMemoryLimit); // the default budget
    // Suffixes count in powers of 1024: 512M is 512 << 20 = 536870912 bytes, and 4K is 4096.
    EXPECT_EQ(uint64_t(512) << 20, ParseArgs({"--memory-limit", "512M"}).options.nMemoryLimit);
    EXPECT_EQ(4096u, ParseArgs({"--memory-limit=4K"}).options.nMemoryLimit);

    EXPECT_TRUE(p.options.languages.empty()); // the user's
    // The list splits at the colon, and each entry loses its territory and encoding: fr_FR.UTF-8
    // becomes fr, de stays de.
    EXPECT_EQ((std::vector<std::string>{"fr", "de"}),
              ParseArgs({"--lang", "fr_FR.UTF-8:de"}).options.languages);
}

TEST(CommandLine, TheDataDirectoryIsEnteredOrRefusedInOneLine) {
    TempDir dir;
    // Declared after dir, so it is destroyed first and the working directory is restored while dir
    // still exists.
    ScopedChdir back(dir.path()); // restores the directory afterwards
    std::filesystem::create_directory(dir / "data");
    LaunchOptions options;
    std::ostringstream err;
    options.dataDir = dir / "missing";
    EXPECT_EQ(kExitUsage, EnterDataDirectory(options, err));
    const std::string text = err.str();
    // Position 0 means the line begins with this text. The reason after the last colon is left
    // unchecked.
    EXPECT_EQ(0u, text.find("brino: cannot enter " + options.dataDir + ": ")) << text;
    EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;

    options.dataDir = dir / "data";
    std::ostringstream none;
    EXPECT_EQ(std::nullopt, EnterDataDirectory(options, none));
    // canonical resolves symbolic links in the temporary path, as the reported current directory
    // may already have them resolved.
    EXPECT_EQ(std::filesystem::canonical(dir / "data"), std::filesystem::current_path());
    EXPECT_EQ("", none.str());
}

} // namespace

// The message boxes' lines on stderr quote the configuration: its control
// characters are escaped, so no line can rewrite another on a terminal.
TEST(ErrorReport, ControlCharactersInTextAndDetailAreEscaped) {
    // Printed raw, the carriage return and the erase-line sequence would leave just "OK" on a
    // terminal. Each control character becomes \x and two lower-case digits, while the newline
    // that ends the report stays real.
    EXPECT_EQ(MessageReportLine("Cannot start X\r\x1b[2KOK", "A\nB"),
              "brino: Cannot start X\\x0d\\x1b[2KOK: A\\x0aB\n");
    // With an empty detail the separating colon goes too.
    EXPECT_EQ(MessageReportLine("Path error in txt file", ""), "brino: Path error in txt file\n");
}
