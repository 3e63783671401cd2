// brino-pak verify: decodes every entry as the launcher would and reports
// those that cannot be loaded, stop early, or decode to the wrong length.
#include "pak/PakDirectory.h"
#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "tools/ToolKit.h"
#include "tools/brino-pak/PakCommands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pakcmd {

namespace {

// What is wrong with one entry; empty when nothing is.
std::string CheckEntry(CPakDirectory& dir, const std::string& path, DWORD n) {
    const PakEntryInfo info = dir.ReadEntry(n);
    if (!info.problem.empty())
        return info.problem;
    const PakEntryHeader& h = info.header;
    const std::string method = PakMethodName(h.bMethod);
    if (h.dwUnpackedSize <= 14)
        return method + ": unpacked size " + std::to_string(h.dwUnpackedSize) +
               " leaves nothing after the 14-byte file header";
    if (h.dwUnpackedSize > kPakMaxUnpackedSize)
        return method + ": unpacked size " + std::to_string(h.dwUnpackedSize) +
               " is beyond the reader's limit";
    std::vector<BYTE> packed;
    std::string error;
    if (!dir.ReadPacked(info, &packed, &error))
        return error;
    std::vector<BYTE> out(h.dwUnpackedSize, 0);
    const PakDecodeResult r =
        PakDecodeChecked(h.bMethod, packed.data(), out.data(), h.dwPackedSize, h.dwUnpackedSize);
    if (r.status != PakDecodeStatus::kComplete)
        return method + ": stopped after " + std::to_string(r.dwProduced) + " of " +
               std::to_string(h.dwUnpackedSize) + " bytes: " + PakDecodeStatusText(r.status);
    if (r.dwProduced != h.dwUnpackedSize)
        return method + ": decodes to " + std::to_string(r.dwProduced) + " bytes, header says " +
               std::to_string(h.dwUnpackedSize);
    // The launcher's own reader must agree.
    HGLOBAL hBlock = LoadPakEntry(path.c_str(), static_cast<WORD>(n));
    if (hBlock == NULL)
        return method + ": the launcher's reader cannot load it";
    GlobalFree(hBlock);
    return std::string();
}

} // namespace

int RunVerify(int argc, char** argv) {
    const Command& self = FindCommand("verify");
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

    const std::string path = args.Positionals()[0];
    CPakDirectory dir;
    std::string error;
    if (!dir.Open(path.c_str(), &error)) {
        toolkit::PrintError(kTool, "verify: " + error);
        return toolkit::kExitUsage;
    }
    if (!args.Has("count"))
        count = dir.InferEntryCount();
    if (count == 0) {
        std::printf("%s: no entries found\n", path.c_str());
        return toolkit::kExitProblems;
    }
    unsigned long problems = 0;
    for (unsigned long n = 0; n < count; ++n) {
        const std::string problem = CheckEntry(dir, path, static_cast<DWORD>(n));
        if (!problem.empty()) {
            std::printf("entry %lu: %s\n", n, problem.c_str());
            ++problems;
        }
    }
    std::printf("%s: %lu entries checked, %lu with problems\n", path.c_str(), count, problems);
    return problems ? toolkit::kExitProblems : toolkit::kExitOk;
}

} // namespace pakcmd
