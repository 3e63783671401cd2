// brino-pak: authoring and inspecting pak archives with the same reader,
// decoders and writer the launcher uses.
//
//   brino-pak pack OUT.pak [--method stored|lz|deflate] FILE...
//   brino-pak list PAK [--count N]
//   brino-pak extract PAK ENTRY OUT --raw
//   brino-pak verify PAK [--count N]
//   brino-pak bench PAK [--repeat K] [--count N]
//
// Exit status: 0 success, 1 the operation failed or found problems, 2 bad
// arguments or unreadable input.
#include "brino/Version.h"
#include "platform/NearestName.h"
#include "tools/ToolKit.h"
#include "tools/brino-pak/PakCommands.h"

#include <cstdio>
#include <cstring>

namespace pakcmd {

const char* const kTool = "brino-pak";

namespace {

const Command kCommands[] = {
    {"pack", "OUT.pak [--method stored|lz|deflate] [--raw] FILE...",
     "pack files into a new archive, one entry per file",
     "Entry i holds FILE i whole: a BMP file, file header included. Files the\n"
     "launcher's picture object would refuse are refused.\n"
     "  --method M   stored, lz (the default) or deflate (raw, level 9)\n"
     "  --raw        pack any files as they are, without checking them\n"
     "OUT.pak is replaced only once it has been written completely.\n",
     RunPack},
    {"list", "PAK [--count N]",
     "list the entries: number, position, method, sizes, picture (w x h x bits)",
     "  --count N    list entries 0 .. N-1 (default: inferred from the directory)\n"
     "Without --count the directory is taken to end where the first entry could\n"
     "begin: each directory value that points past the directory read so far\n"
     "bounds it, as does the end of the file; a value pointing into the\n"
     "directory itself (such as an unused zero slot) or one whose entry header\n"
     "would lie past the end of the file ends it.\n",
     RunList},
    {"extract", "PAK ENTRY OUT [--raw]", "write one entry as the launcher loads it",
     "OUT gets the entry's picture as the launcher builds it, saved as a BMP file.\n"
     "  --raw        OUT gets exactly the block the launcher's reader returns: the\n"
     "               entry's decoded bytes after the 14-byte file header\n"
     "When the entry cannot be loaded, nothing is written and the status is 1.\n",
     RunExtract},
    {"verify", "PAK [--count N]", "decode every entry and report damaged ones",
     "Reports entries that cannot be loaded, whose decoder stopped early, or whose\n"
     "decoded length differs from the header's unpacked size; status 1 if any.\n"
     "  --count N    check entries 0 .. N-1 (default: inferred as for list)\n",
     RunVerify},
    {"bench", "PAK [--repeat K] [--count N]",
     "time the launcher's decoders on every entry beside memcpy",
     "Reads every entry once, then times K rounds (default 5) of decoding each\n"
     "entry with the launcher's own decoders into a block of its own, and of\n"
     "memcpy of the same bytes into blocks of their own, in turn and in\n"
     "alternating order, with the caches cleared before each. Prints by method\n"
     "the median decoded megabytes per second beside memcpy's, the median over\n"
     "rounds of their ratio (stored entries, a copy too, read about 1.00) and,\n"
     "where the system counts them, the decoder's instructions per byte.\n"
     "Only ratios from one run compare: the machine's load changes both.\n"
     "  --repeat K   timed rounds, 1 to 100000\n"
     "  --count N    entries 0 .. N-1 (default: inferred as for list)\n",
     RunBench},
};

void PrintToolHelp() {
    std::printf("usage: %s COMMAND [ARGS]\n\nCommands:\n", kTool);
    for (const Command& c : kCommands)
        std::printf("  %-8s %s\n", c.name, c.summary);
    std::printf("\nRun '%s COMMAND --help' for a command's arguments, '%s --version' for\n"
                "the version.\n"
                "Exit status: 0 success, 1 the operation failed or found problems,\n"
                "2 bad arguments or unreadable input.\n",
                kTool, kTool);
}

} // namespace

void PrintCommandHelp(const Command& command) {
    std::printf("usage: %s %s %s\n%s\n%s", kTool, command.name, command.usage, command.summary,
                command.help);
}

const Command& FindCommand(const std::string& name) {
    for (const Command& c : kCommands)
        if (name == c.name)
            return c;
    return kCommands[0];
}

int ReadCommandArgs(const Command& command, CLI::App& app, int argc, char** argv) {
    std::string error;
    switch (toolkit::ReadCommandLine(app, argc, argv, &error)) {
    case toolkit::CommandLine::kHelp:
        PrintCommandHelp(command);
        return toolkit::kExitOk;
    case toolkit::CommandLine::kUsageError:
        return UsageError(command.name, error);
    case toolkit::CommandLine::kRun:
        break;
    }
    return kGoOn;
}

int UsageError(const std::string& command, const std::string& message) {
    toolkit::PrintError(kTool,
                        command + ": " + message + " (see '" + kTool + " " + command + " --help')");
    return toolkit::kExitUsage;
}

bool ParseEntryCount(const std::string& command, const std::string& text, unsigned long* pCount) {
    if (!toolkit::ParseCount(text, 65536, pCount) || *pCount == 0) {
        UsageError(command, "--count needs a number of entries from 1 to 65536");
        return false;
    }
    return true;
}

} // namespace pakcmd

int main(int argc, char** argv) {
    using namespace pakcmd;
    if (argc < 2) {
        PrintToolHelp();
        return toolkit::kExitUsage;
    }
    // The tool's own line is its first argument, the command's name; the
    // command reads the rest with a line of its own.
    CLI::App app("", kTool);
    toolkit::UseToolConventions(app);
    app.set_help_flag("-h,--help");
    std::string name;
    bool version = false;
    app.add_option("COMMAND", name);
    app.add_flag("--version", version);
    std::string error;
    switch (toolkit::ReadCommandLine(app, 2, argv, &error)) {
    case toolkit::CommandLine::kHelp:
        PrintToolHelp();
        return toolkit::kExitOk;
    case toolkit::CommandLine::kUsageError:
        toolkit::PrintError(kTool, error + " (see '" + kTool + " --help')");
        return toolkit::kExitUsage;
    case toolkit::CommandLine::kRun:
        break;
    }
    if (version) {
        std::printf("%s %s\n", kTool, BRINO_VERSION);
        return toolkit::kExitOk;
    }
    if (name == "help") {
        PrintToolHelp();
        return toolkit::kExitOk;
    }
    std::vector<std::string> names;
    for (const Command& c : kCommands) {
        if (name == c.name)
            return c.run(argc - 1, argv + 1);
        names.push_back(c.name);
    }
    const std::string nearest = NearestName(name, names);
    toolkit::PrintError(kTool, "unknown command '" + name + "'" +
                                   (nearest.empty() ? "" : " (did you mean '" + nearest + "'?)") +
                                   " (see '" + kTool + " --help')");
    return toolkit::kExitUsage;
}
