// brino-pak verify: decodes every entry as the launcher would and reports
// those that cannot be loaded, stop early, or decode to the wrong length.
#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "tools/ToolKit.h"
#include "tools/brino-pak/EntryRange.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pakcmd {

namespace {

// What is wrong with one entry; empty when nothing is.
std::string CheckEntry(CEntryRange& range, const PakEntryInfo& info) {
    if (!info.problem.empty())
        return info.problem;
    const PakEntryHeader& h = info.header;
    if (h.dwUnpackedSize <= 14)
        return PakMethodName(h.bMethod) + ": unpacked size " + std::to_string(h.dwUnpackedSize) +
               " leaves nothing after the 14-byte file header";
    std::vector<BYTE> packed, out;
    const std::string problem = DecodeEntry(range.GetDirectory(), info, &packed, &out);
    if (!problem.empty())
        return problem;
    // The launcher's own reader must agree.
    HGLOBAL hBlock = LoadPakEntry(range.GetPath().c_str(), static_cast<WORD>(info.nEntry));
    if (hBlock == NULL)
        return PakMethodName(h.bMethod) + ": the launcher's reader cannot load it";
    GlobalFree(hBlock);
    return std::string();
}

} // namespace

int RunVerify(int argc, char** argv) {
    CEntryRange range;
    if (const EarlyExit end = range.ReadArgsAndOpen("verify", argc, argv))
        return *end;

    const std::string& path = range.GetPath();
    if (range.GetCount() == 0) {
        std::printf("%s: no entries found\n", path.c_str());
        return kExitFailed;
    }
    unsigned long problems = 0;
    range.ForEach([&](const PakEntryInfo& info) {
        const std::string problem = CheckEntry(range, info);
        if (!problem.empty()) {
            std::printf("entry %lu: %s\n", static_cast<unsigned long>(info.nEntry),
                        problem.c_str());
            ++problems;
        }
    });
    std::printf("%s: %lu entries checked, %lu with problems\n", path.c_str(), range.GetCount(),
                problems);
    return problems ? kExitFailed : kExitOk;
}

} // namespace pakcmd
