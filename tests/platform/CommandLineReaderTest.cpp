// The command-line convention every program shares: what each form prints,
// where, and the status it ends with; mistakes named in one line; the help
// made from the option table.
#include "platform/CommandLineReader.h"

#include "brino/Version.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// What one parse left behind. A status of std::nullopt means the line was taken and the program
// goes on. The streams are kept apart so that text on the wrong one fails a test.
struct Result {
    EarlyExit status;
    std::string out, err;
};

// args is a copy, so the program name can go in front as argv[0]. Parsed values do not come back
// here: they land in the variables the caller's line was bound to.
Result Read(CommandLineReader& line, std::vector<const char*> args) {
    args.insert(args.begin(), "prog");
    std::ostringstream out, err;
    Result r;
    r.status = line.Read(static_cast<int>(args.size()), args.data(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A flat line: a flag, an option with a value and one argument.
struct FlatLine {
    // The options are bound to this object's own fields by reference, so it must stay where it was
    // built: a copy's line would still write into the original.
    CommandLineReader line{"prog", "Does one thing."};
    bool json = false;
    std::string limit = "none", dir = ".";
    FlatLine() {
        line.App().add_flag("--json", json, "print JSON");
        line.App().add_option("--limit", limit, "stop at SIZE")->type_name("SIZE");
        line.App().add_option("DIR", dir, "where to look");
        line.SetExitStatuses("fine", "problems", "usage error");
    }
};

// A line with commands, one of which takes an option of the tool's.
struct CommandsLine {
    CommandLineReader line{"prog", "Does two things."};
    bool quiet = false;
    std::string out;
    CLI::App* build;
    CommandsLine() {
        line.App().require_subcommand(1);
        build = line.App().add_subcommand("build", "build OUT");
        line.App().add_flag("-q,--quiet", quiet, "say less");
        // Hands an option that build does not know up to the parent App. Without it --quiet would
        // be taken before the command but refused after it.
        build->fallthrough();
        build->add_option("OUT", out, "the output")->required();
        line.App().add_subcommand("new", "start afresh");
    }
};

const char* const kPointer = "Run 'prog --help' for more information.\n";

TEST(CommandLineReader, EachFormOfAFlatLineGivesItsStatusAndText) {
    const struct {
        std::vector<const char*> args;
        EarlyExit status;
        const char* out; // all of stdout
        const char* err; // all of stderr, but for the usage and pointer after a mistake
    } cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--json", "--limit=4", "d"}, std::nullopt, "", ""},
        {{"--version"}, kExitOk, "prog " BRINO_VERSION "\n", ""},
        {{"--jsn"}, kExitUsage, "", "prog: unknown option --jsn (did you mean --json?)\n"},
        {{"--bogus=1"}, kExitUsage, "", "prog: unknown option --bogus\n"},
        {{"a", "b"}, kExitUsage, "", "prog: too many arguments: 'b'\n"},
        {{"--limit"}, kExitUsage, "", "prog: option --limit needs a value\n"},
        // Control characters of an argument are escaped, never echoed.
        {{"--x\x1b[2J"}, kExitUsage, "", "prog: unknown option --x\\x1b[2J\n"},
        // Mistakes come before --version.
        {{"--version", "--bogus"}, kExitUsage, "", "prog: unknown option --bogus\n"},
    };
    // A new FlatLine for each case, so no value or parse state carries over from the one before.
    for (const auto& c : cases) {
        FlatLine f;
        const Result r = Read(f.line, c.args);
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(c.status, r.status) << what;
        EXPECT_EQ(c.out, r.out) << what;
        // A mistake prints its own line, the usage and the pointer to the help. The table holds
        // just the first; the rest is the same for each case.
        if (c.status == kExitUsage)
            EXPECT_EQ(std::string(c.err) + "Usage: prog [--json] [--limit SIZE] [DIR]\n" + kPointer,
                      r.err)
                << what;
        else
            EXPECT_EQ(c.err, r.err) << what;
    }
}

TEST(CommandLineReader, ValuesAreTakenAsEveryProgramTakesThem) {
    FlatLine f;
    // The first --limit takes the next argument, the second the text after its equals sign. The
    // bare -- ends the options, so --json after it fills DIR and leaves the flag false.
    ASSERT_EQ(std::nullopt, Read(f.line, {"--limit", "1", "--limit=2", "--", "--json"}).status);
    EXPECT_EQ("1", f.limit); // given twice, the first holds
    EXPECT_EQ("--json", f.dir);
    EXPECT_FALSE(f.json);
    FlatLine slash; // a Windows path is never an option
    // CLI11 reads /json as an option by default when built for Windows, so there this holds only
    // if the reader turns that off.
    ASSERT_EQ(std::nullopt, Read(slash.line, {"/json"}).status);
    EXPECT_EQ("/json", slash.dir);
}

TEST(CommandLineReader, TheHelpIsMadeFromTheOptionTable) {
    FlatLine f;
    // The first output line is 75 characters; the next word with its blank would make 81, past the
    // limit of 79, so the break falls there.
    f.line.SetNotes("A note that the option table cannot hold, long enough to be broken into two "
                    "lines at a blank.");
    const Result r = Read(f.line, {"-h"});
    EXPECT_EQ(kExitOk, r.status);
    EXPECT_EQ("", r.err);
    // Descriptions start at column 24, counted from 0. --help and --version come from the reader,
    // not from FlatLine, and the usage line leaves them out.
    EXPECT_EQ("Usage: prog [--json] [--limit SIZE] [DIR]\n"
              "\n"
              "Does one thing.\n"
              "\n"
              "Arguments:\n"
              "  DIR                   where to look\n"
              "\n"
              "Options:\n"
              "  --json                print JSON\n"
              "  --limit SIZE          stop at SIZE\n"
              "  -h, --help            show this help and exit\n"
              "  --version             print the version and exit\n"
              "\n"
              "A note that the option table cannot hold, long enough to be broken into two\n"
              "lines at a blank.\n"
              "\n"
              "Exit status: 0 fine; 1 problems; 2 usage error.\n",
              r.out);
}

TEST(CommandLineReader, LongTextIsWrappedWithinTheWidth) {
    CommandLineReader line("prog", std::string(30, 'x') + " " + std::string(60, 'y'));
    std::string value;
    // Indent, name and value take 35 columns, past the 24 where descriptions begin. The 100 z's
    // have no blank to break at.
    line.App()
        .add_option("--a-rather-long-option-name", value, std::string(100, 'z') + " end")
        ->type_name("VALUE");
    const std::string help = line.Help();
    std::istringstream lines(help);
    for (std::string l; std::getline(lines, l);) {
        if (l.find("zzz") == std::string::npos) { // one word longer than a line stays whole
            EXPECT_LE(l.size(), 79u) << l;
        }
    }
    // A name too long for its column puts the description on the next line.
    EXPECT_NE(std::string::npos,
              help.find("  --a-rather-long-option-name VALUE\n" + std::string(24, ' ') + "zzz"))
        << help;
}

TEST(CommandLineReader, AWrappedUsageKeepsEachOptionWithItsValue) {
    CommandLineReader line("prog", "");
    std::string a, b, c;
    line.App().add_option("--first-option", a, "")->type_name("FIRST");
    line.App().add_option("--second-option", b, "")->type_name("SECOND");
    line.App().add_option("--third-option", c, "")->type_name("THIRD");
    // The first line is 59 characters and the third option with its blank needs 23 more, making
    // 82. Breaking at just any blank would fit "[--third-option" at 75 and leave its value alone
    // on the next line.
    EXPECT_EQ("Usage: prog [--first-option FIRST] [--second-option SECOND]\n"
              "            [--third-option THIRD]\n",
              line.Usage());
}

TEST(CommandLineReader, CommandsAreNamedListedAndSuggested) {
    // A near miss gets one suggestion; a command close to nothing gets the list. Once build has
    // been read, the message carries its name, and suggestions reach the parent's options too:
    // --quite finds --quiet.
    const struct {
        std::vector<const char*> args;
        const char* err; // the first line
        const char* usage;
    } mistakes[] = {
        {{}, "prog: a command is needed (commands: build, new)", "Usage: prog [--quiet]"},
        {{"bulid", "x"}, "prog: unknown command 'bulid' (did you mean 'build'?)", "Usage: prog"},
        {{"frob"}, "prog: unknown command 'frob' (commands: build, new)", "Usage: prog"},
        {{"build"}, "prog: build: OUT is required", "Usage: prog build [--quiet] OUT"},
        {{"build", "--quite", "x"},
         "prog: build: unknown option --quite (did you mean --quiet?)",
         "Usage: prog build"},
        {{"build", "x", "y"}, "prog: build: too many arguments: 'y'", "Usage: prog build"},
    };
    for (const auto& m : mistakes) {
        CommandsLine c;
        const Result r = Read(c.line, m.args);
        const std::string what = m.args.empty() ? "(none)" : m.args[0];
        EXPECT_EQ(kExitUsage, r.status) << what;
        EXPECT_EQ("", r.out) << what;
        // Position 0 means that err begins with this text. The line break pins the whole first
        // line, while the usage may go on.
        EXPECT_EQ(0u, r.err.find(std::string(m.err) + "\n" + m.usage)) << what << "\n" << r.err;
    }
    // Before the command the parent App reads the flag itself; after it, the flag gets there
    // through fallthrough. Both must set the same variable.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"-q", "build", "x"}, {"build", "x", "--quiet"}}) {
        CommandsLine c;
        ASSERT_EQ(std::nullopt, Read(c.line, args).status);
        EXPECT_TRUE(c.quiet && c.build->parsed());
        EXPECT_EQ("x", c.out);
    }
    CommandsLine version;
    EXPECT_EQ(kExitOk, Read(version.line, {"--version"}).status); // needs no command
    CommandsLine help;
    // Help is given even though the required OUT is missing, and it shows --quiet, which belongs
    // to the parent.
    const Result r = Read(help.line, {"build", "--help"});
    EXPECT_EQ(kExitOk, r.status);
    EXPECT_EQ(0u, r.out.find("Usage: prog build [--quiet] OUT\n\nbuild OUT\n")) << r.out;
    const std::string top = CommandsLine().line.Help();
    EXPECT_NE(std::string::npos, top.find("Commands:\n  build                 build OUT\n"
                                          "  new                   start afresh\n"))
        << top;
}

TEST(CommandLineReader, AToolsCommandSaysItsNameBeforeItsMistakes) {
    CommandLineReader line("prog", "list", "list the entries");
    std::string count;
    line.App().add_option("--count", count, "so many")->type_name("N");
    std::ostringstream err;
    // For a mistake the program finds after parsing: count is a string, so the number check is
    // left to the caller. UsageError writes the same three parts as a failed Read and returns the
    // status.
    EXPECT_EQ(kExitUsage, line.UsageError("--count needs a number", err));
    EXPECT_EQ("prog: list: --count needs a number\n"
              "Usage: prog list [--count N]\n"
              "Run 'prog list --help' for more information.\n",
              err.str());
    // A command has no --version of its own.
    EXPECT_EQ(kExitUsage, Read(line, {"--version"}).status);
}

} // namespace
