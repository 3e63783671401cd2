// brino-pak run as a process: pack, list, extract --raw and verify on real
// files, and the failures users meet (a damaged entry, bad arguments).
#include "pak/PakLzEncode.h"
#include "tests/pak/PakArchiveFixture.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// The string is pasted into a shell command line, so callers must quote each path themselves; an
// empty string runs the tool with no arguments at all.
ProcessResult Tool(const std::string& args) {
    return RunProcess(std::string(BRINO_PAK_EXE) + " " + args);
}

std::string Q(const std::string& s) {
    return ShellQuote(s);
}

// Builds n + 14 bytes: "BM", zeros up to the 14-byte file header size, then a body that repeats in
// blocks of 50. The first 30 bytes of a block equal the seed and the other 20 vary with their
// position, so the packers meet both runs and changing data. With seed 3, bytes 0 to 29 are 3 and
// byte 30 is 90. No valid picture header follows the first 14 bytes, which is why the tests pack
// these files with --raw.
std::string Image(size_t n, int seed) {
    std::string b = "BM";
    b.resize(14, '\0');
    for (size_t i = 0; i < n; ++i)
        b.push_back(static_cast<char>(i % 50 < 30 ? seed : static_cast<int>(i) * seed));
    return b;
}

} // namespace

TEST(BrinoPakTool, PackListExtractVerify) {
    TempDir dir;
    const std::vector<std::string> images = {Image(4000, 3), Image(100, 7), Image(9000, 11)};
    std::string files;
    // Each name is added with a blank in front, so the list can be appended directly after the
    // method's name.
    for (size_t i = 0; i < images.size(); ++i) {
        WriteFileBytes(dir / ("f" + std::to_string(i) + ".bmp"), images[i]);
        files += " " + Q(dir / ("f" + std::to_string(i) + ".bmp"));
    }
    for (const char* method : {"stored", "lz", "deflate"}) {
        SCOPED_TRACE(method);
        const std::string pak = dir / (std::string(method) + ".pak");
        ProcessResult r = Tool("pack --raw " + Q(pak) + " --method " + method + files);
        ASSERT_EQ(r.status, 0) << r.err;

        r = Tool("list " + Q(pak));
        EXPECT_EQ(r.status, 0) << r.err;
        // Header and one line per entry; the stored method's sizes are exact.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out;
        if (std::string(method) == "stored") {
            // The last image is 9000 + 14 = 9014 bytes, and stored keeps both sizes equal. The
            // 4176 is 48 more than the 4014 + 114 bytes of the two images before it, so this row
            // also pins the archive's own overhead and the column widths.
            EXPECT_NE(r.out.find("    2        4176  stored           9014        9014"),
                      std::string::npos)
                << r.out;
        }

        for (size_t i = 0; i < images.size(); ++i) {
            // The same output name serves every entry. Since the file left by the previous round
            // holds a different image, an extract that wrote nothing would fail the comparison.
            const std::string out = dir / "entry.raw";
            r = Tool("extract " + Q(pak) + " " + std::to_string(i) + " " + Q(out) + " --raw");
            ASSERT_EQ(r.status, 0) << r.err;
            // A raw entry comes out without its 14-byte file header, so the first image gives 4000
            // bytes, not 4014.
            EXPECT_EQ(ReadFileBytes(out), images[i].substr(14)) << i;
        }
        r = Tool("verify " + Q(pak));
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("3 entries checked, 0 with problems"), std::string::npos) << r.out;

        // One row for the method, beside memcpy of the same bytes.
        r = Tool("bench " + Q(pak) + " --repeat 2");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("3 entries, 2 rounds\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("memcpy MB/s"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\n" + std::string(method) + " "), std::string::npos) << r.out;
    }
}

TEST(BrinoPakTool, DamagedEntriesAreReported) {
    TempDir dir;
    const std::string img = Image(500, 5);
    const Bytes body(img.begin(), img.end());
    Bytes lz = PakLzEncode(body);
    Bytes cut(lz.begin(), lz.begin() + static_cast<long>(lz.size() / 2));
    cut.push_back(lz[0]); // ends on a lone escape value
    const std::string pak = dir / "bad.pak";
    // Each entry is its bytes, the size it declares and its method, where 0 is stored and 2 is lz.
    // The body is 514 bytes: entry 2 declares 10, less than the 14-byte file header, and entry 3
    // declares 519, five more than it has.
    WriteFileBytes(pak, BuildArchive({
                            {body, static_cast<uint32_t>(body.size()), 0},    // fine
                            {cut, static_cast<uint32_t>(body.size()), 2},     // stops early
                            {body, 10, 0},                                    // cannot load
                            {body, static_cast<uint32_t>(body.size()) + 5, 0} // too short
                        }));
    ProcessResult r = Tool("verify " + Q(pak));
    // One bad entry is enough for status 1, yet the check goes on to the end: the summary below
    // still counts all four entries. Sound entries get no line of their own.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("entry 0:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("entry 1: lz: stopped after"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("entry 2:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("entry 3:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("4 entries checked, 3 with problems"), std::string::npos) << r.out;

    // A damaged entry still extracts (zeros where nothing was decoded); an
    // entry that cannot be loaded fails with one line and no output file.
    r = Tool("extract " + Q(pak) + " 1 " + Q(dir / "one.raw") + " --raw");
    EXPECT_EQ(r.status, 0) << r.err;
    // The length follows the declared size, not how far decoding got: 514 - 14 = 500 bytes.
    EXPECT_EQ(ReadFileBytes(dir / "one.raw").size(), body.size() - 14);
    // Entry 65535's directory value lies past the end of the file.
    for (const char* entry : {"2", "65535"}) {
        const std::string out = dir / "none.raw";
        // 65535 is the highest index the command line accepts, so it gets as far as reading the
        // archive and fails with 1. The next one, 65536, is refused as a bad argument with 2 in
        // BadArgumentsAndHelp.
        r = Tool("extract " + Q(pak) + " " + entry + " " + Q(out) + " --raw");
        EXPECT_EQ(r.status, 1) << entry;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(FileExists(out)) << entry;
    }
    r = Tool("extract " + Q(dir / "missing.pak") + " 0 " + Q(dir / "x.raw") + " --raw");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(FileExists(dir / "x.raw"));
}

TEST(BrinoPakTool, ListCountAndDirectoryInference) {
    TempDir dir;
    const std::string img = Image(100, 2);
    const Bytes body(img.begin(), img.end());
    const uint32_t size = static_cast<uint32_t>(body.size());
    // Stored in reverse order: the smallest directory value bounds the directory.
    const std::string pak = dir / "rev.pak";
    WriteFileBytes(
        pak, BuildArchive({{body, size, 0}, {body, size, 0}, {body, size, 0}}, {}, {2, 1, 0}));
    // Entry 0 lies last in the file here, so taking its directory value as the directory's end
    // would count far too many entries. Four lines, the header and three entries, show that the
    // smallest value was used.
    ProcessResult r = Tool("list " + Q(pak));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out;
    // An explicit count replaces the inferred one: the header and two entries make three lines.
    r = Tool("list " + Q(pak) + " --count 2");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
    // Asking for more entries than exist reports the missing ones.
    r = Tool("list " + Q(pak) + " --count 5");
    EXPECT_EQ(r.status, 1);
}

TEST(BrinoPakTool, BadArgumentsAndHelp) {
    TempDir dir;
    WriteFileBytes(dir / "a.bmp", Image(50, 1));
    const std::string pak = dir / "a.pak";
    // A valid archive is needed so that the cases below fail for their arguments alone. Its one
    // entry is no real picture, which the extract case without --raw relies on.
    ASSERT_EQ(Tool("pack --raw " + Q(pak) + " " + Q(dir / "a.bmp")).status, 0);
    WriteFileBytes(dir / "notes.txt", std::string("Plain words, not a pak archive.\n"));
    // In these cases status 2 stands for a command line that can't be used, including a named file
    // that does not exist, and 1 for a file that was read but whose content does not serve.
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"", 2},
        {"frobnicate", 2},
        {"pack " + Q(dir / "b.pak"), 2},
        {"pack " + Q(dir / "b.pak") + " --method zip " + Q(dir / "a.bmp"), 2},
        {"pack " + Q(dir / "b.pak") + " " + Q(dir / "nope.bmp"), 2},
        {"list", 2},
        {"list " + Q(dir / "nope.pak"), 2},
        {"list " + Q(dir / "notes.txt"), 1}, // not an archive: no entries, and it says so
        {"list " + Q(pak) + " --count x", 2},
        {"list " + Q(pak) + " --count 0", 2},
        {"list " + Q(pak) + " --bogus", 2},
        {"lst " + Q(pak), 2}, // "did you mean 'list'?" (checked below)
        {"extract " + Q(pak) + " 0 " + Q(dir / "o.bmp"), 1}, // not a picture: nothing written
        {"extract " + Q(pak) + " 65536 " + Q(dir / "o.raw") + " --raw", 2},
        {"extract " + Q(pak) + " -1 " + Q(dir / "o.raw") + " --raw", 2},
        {"verify", 2},
        {"verify " + Q(pak) + " --count", 2},
        {"bench", 2},
        {"bench " + Q(pak) + " --repeat 0", 2},
        {"bench " + Q(dir / "nope.pak"), 2},
    };
    for (const Case& c : cases) {
        ProcessResult r = Tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_FALSE(r.err.empty()) << c.args;
    }
    // These run after the whole table, so they cover every refused pack and the refused picture
    // extract at once.
    EXPECT_FALSE(FileExists(dir / "b.pak"));
    EXPECT_FALSE(FileExists(dir / "o.bmp"));
    // Unknown commands and options are named on the first line, with the
    // nearest known one or else the commands.
    const struct {
        // The expected text need only be the start of the error output. The last case uses this to
        // stop at the opening quote, before a path that depends on the temporary directory, while
        // those ending in a newline also fix where the line ends.
        std::string args;
        const char* err;
    } named[] = {
        {"", "brino-pak: a command is needed (commands: pack, list, extract, verify, bench)\n"},
        {"lst " + Q(pak), "brino-pak: unknown command 'lst' (did you mean 'list'?)\n"},
        {"frobnicate", "brino-pak: unknown command 'frobnicate' (commands: pack, list, extract, "
                       "verify, bench)\n"},
        {"--cont", "brino-pak: unknown option --cont\n"},
        {"list " + Q(pak) + " --cont 2", "brino-pak: list: unknown option --cont (did you mean "
                                         "--count?)\nUsage: brino-pak list [--count N] PAK\n"},
        {"list " + Q(pak) + " " + Q(pak), "brino-pak: list: too many arguments: '"},
    };
    for (const auto& n : named) {
        ProcessResult r = Tool(n.args);
        EXPECT_EQ(r.status, 2) << n.args;
        EXPECT_EQ(r.err.find(n.err), 0u) << n.args << "\n" << r.err;
    }
    // Help that was asked for is a success and goes to standard output, unlike the usage text
    // after a mistake, which goes to standard error with status 2.
    for (const char* cmd : {"--help", "pack --help", "list --help", "extract --help",
                            "verify --help", "bench --help"}) {
        ProcessResult r = Tool(cmd);
        EXPECT_EQ(r.status, 0) << cmd;
        EXPECT_EQ(r.out.find("Usage: brino-pak"), 0u) << cmd;
    }
    EXPECT_NE(Tool("list --help").out.find("inferred"), std::string::npos);
}
