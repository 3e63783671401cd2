// brino-pak: authoring and inspecting pak archives with the same reader,
// decoders and writer the launcher uses.
//
//   brino-pak pack OUT.pak [--method stored|lz|deflate] FILE...
//   brino-pak list PAK [--count N]
//   brino-pak extract PAK ENTRY OUT --raw
//   brino-pak verify PAK [--count N]
//   brino-pak bench PAK [--repeat K] [--count N]
//
// Exit status (platform/ExitStatus.h): 0 success, 1 the operation failed or
// found problems, 2 bad arguments or unreadable input.
#include "tools/ToolKit.h"
#include "tools/brino-pak/PakCommands.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace pakcmd {

const char* const kTool = "brino-pak";

namespace {

const Command kCommands[] = {
    {"pack", "pack files into a new archive, one entry per file",
     "Entry i holds FILE i whole: a BMP file, file header included. Files the launcher's "
     "picture object would refuse are refused. OUT.pak is replaced only once it has been "
     "written completely.",
     RunPack},
    {"list", "list the entries: number, position, method, sizes, picture (w x h x bits)",
     "Without --count the directory is taken to end where the first entry could begin: each "
     "directory value that points past the directory read so far bounds it, as does the end "
     "of the file; a value pointing into the directory itself (such as an unused zero slot) "
     "or one whose entry header would lie past the end of the file ends it.",
     RunList},
    {"extract", "write one entry as the launcher loads it",
     "OUT gets the entry's picture as the launcher builds it, saved as a BMP file. When the "
     "entry cannot be loaded, nothing is written and the status is 1.",
     RunExtract},
    {"verify", "decode every entry and report damaged ones",
     "Reports entries that cannot be loaded, whose decoder stopped early, or whose decoded "
     "length differs from the header's unpacked size; status 1 if any.",
     RunVerify},
    {"bench", "time the launcher's decoders on every entry beside memcpy",
     "Reads every entry once, then times K rounds of decoding each entry with the launcher's "
     "own decoders into a block of its own, and of memcpy of the same bytes into blocks of "
     "their own, in turn and in alternating order, with the caches cleared before each. "
     "Prints by method the median decoded megabytes per second beside memcpy's, the median "
     "over rounds of their ratio (stored entries, a copy too, read about 1.00) and, where "
     "the system counts them, the decoder's instructions per byte. Only ratios from one run "
     "compare: the machine's load changes both.",
     RunBench},
};

} // namespace

const Command& FindCommand(const std::string& name) {
    for (const Command& c : kCommands)
        if (name == c.name)
            return c;
    return kCommands[0];
}

CommandLine::CommandLine(const char* name)
    : CommandLineReader(kTool, name, FindCommand(name).summary) {
    SetNotes(FindCommand(name).notes);
}

EarlyExit ParseEntryCount(const CommandLineReader& line, const std::string& text,
                          unsigned long* pCount) {
    if (!toolkit::ParseCount(text, 65536, pCount) || *pCount == 0)
        return line.UsageError("--count needs a number of entries from 1 to 65536", std::cerr);
    return std::nullopt;
}

} // namespace pakcmd

int main(int argc, char** argv) {
    using namespace pakcmd;
    CommandLineReader line(kTool, "Makes and inspects the launcher's pak archives with the "
                                  "same reader, decoders and writer the launcher uses.");
    for (const Command& c : kCommands)
        line.App().add_subcommand(c.name, c.summary);
    line.App().require_subcommand(1);
    line.SetExitStatuses("success", "the operation failed or found problems",
                         "bad arguments or unreadable input");
    // The tool's own line is its first argument, the command's name; the
    // command reads the rest with a line of its own.
    if (const EarlyExit end = line.Read(std::min(argc, 2), argv, std::cout, std::cerr))
        return *end;
    return FindCommand(argv[1]).run(argc - 1, argv + 1);
}
