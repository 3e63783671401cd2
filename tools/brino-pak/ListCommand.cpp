// brino-pak list: one line per entry, built from a table of columns so that
// a column is one more row (a column may read the entry's packed data
// through the directory object it is given).
#include "pak/PakDirectory.h"
#include "pak/PakWriter.h"
#include "tools/ToolKit.h"
#include "tools/brino-pak/PakCommands.h"

#include <cstdio>
#include <string>

namespace pakcmd {

namespace {

struct ListColumn {
    const char* title;
    int width; // negative: left-aligned
    std::string (*cell)(CPakDirectory& dir, const PakEntryInfo& info);
};

const ListColumn kColumns[] = {
    {"entry", 5, [](CPakDirectory&, const PakEntryInfo& e) { return std::to_string(e.nEntry); }},
    {"position", 10,
     [](CPakDirectory&, const PakEntryInfo& e) { return std::to_string(e.dwPosition); }},
    {"method", -9,
     [](CPakDirectory&, const PakEntryInfo& e) { return PakMethodName(e.header.bMethod); }},
    {"packed", 10,
     [](CPakDirectory&, const PakEntryInfo& e) { return std::to_string(e.header.dwPackedSize); }},
    {"unpacked", 10,
     [](CPakDirectory&, const PakEntryInfo& e) { return std::to_string(e.header.dwUnpackedSize); }},
};

void PrintCell(const std::string& text, int width, bool first) {
    std::printf(first ? "%*s" : "  %*s", width, text.c_str());
}

} // namespace

int RunList(int argc, char** argv) {
    const Command& self = FindCommand("list");
    toolkit::Args args(argc, argv, {"count"});
    if (args.Flag("help")) {
        PrintCommandHelp(self);
        return toolkit::kExitOk;
    }
    if (!args.Error().empty())
        return UsageError(self.name, args.Error());
    const std::string unknown = args.Unknown({"count", "help"});
    if (!unknown.empty())
        return UsageError(self.name, "unknown option --" + unknown);
    if (args.Positionals().size() != 1)
        return UsageError(self.name, "needs exactly one archive");
    unsigned long count = 0;
    if (args.Has("count") && !ParseEntryCount(self.name, args.Option("count"), &count))
        return toolkit::kExitUsage;

    CPakDirectory dir;
    std::string error;
    if (!dir.Open(args.Positionals()[0].c_str(), &error)) {
        toolkit::PrintError(kTool, "list: " + error);
        return toolkit::kExitUsage;
    }
    if (!args.Has("count"))
        count = dir.InferEntryCount();

    bool first = true;
    for (const ListColumn& c : kColumns) {
        PrintCell(c.title, c.width, first);
        first = false;
    }
    std::printf("\n");
    int problems = 0;
    for (unsigned long n = 0; n < count; ++n) {
        const PakEntryInfo info = dir.ReadEntry(static_cast<DWORD>(n));
        if (!info.problem.empty()) {
            PrintCell(std::to_string(n), kColumns[0].width, true);
            std::printf("  %s\n", info.problem.c_str());
            ++problems;
            continue;
        }
        first = true;
        for (const ListColumn& c : kColumns) {
            PrintCell(c.cell(dir, info), c.width, first);
            first = false;
        }
        std::printf("\n");
    }
    if (count == 0)
        std::printf("(no entries)\n");
    return problems ? toolkit::kExitProblems : toolkit::kExitOk;
}

} // namespace pakcmd
