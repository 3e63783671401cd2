// The entry walk and complete decoding shared by list, verify and bench.
#include "tools/brino-pak/EntryRange.h"

#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "tools/ToolKit.h"

#include <iostream>

namespace pakcmd {

void CEntryRange::AddArgs(CLI::App& app) {
    app.add_option("PAK", m_path, "the archive")->required();
    // The option object is kept because the text alone cannot tell Open whether --count was given
    // or left out.
    m_pCountOption = app.add_option("--count", m_countText,
                                    "take entries 0 .. N-1 (default: inferred from the directory)")
                         ->type_name("N");
}

// Each stage runs only while no status has been set, so the first one to end the command decides
// its exit status. The empty default of either callback skips that stage.
EarlyExit
CEntryRange::ReadArgsAndOpen(const char* name, int argc, char** argv,
                             const std::function<void(CLI::App&)>& addOptions,
                             const std::function<EarlyExit(const CommandLineReader&)>& check) {
    CommandLine line(name);
    AddArgs(line.App());
    if (addOptions)
        addOptions(line.App());
    EarlyExit end = line.Read(argc, argv, std::cout, std::cerr);
    // The check has to follow Read, which fills the variables the added options are bound to. It
    // comes before Open, so a wrong option is reported without touching the archive.
    if (!end && check)
        end = check(line);
    if (!end)
        end = Open(line, name);
    return end;
}

EarlyExit CEntryRange::Open(const CommandLineReader& line, const char* name) {
    const bool bCounted = m_pCountOption->count() > 0;
    if (bCounted) {
        if (const EarlyExit end = ParseEntryCount(line, m_countText, &m_nCount))
            return end;
    }
    std::string error;
    if (!m_dir.Open(GetPath().c_str(), &error)) {
        toolkit::PrintError(kTool, std::string(name) + ": " + error);
        return kExitUsage;
    }
    // Inference reads the opened directory, so it cannot move above Open. A given count is taken
    // as it stands, without comparing it with the directory.
    if (!bCounted)
        m_nCount = m_dir.InferEntryCount();
    return std::nullopt;
}

// info.problem is not looked at here; bench tests it before calling. The two buffers belong to the
// caller and may be partly filled when a message comes back.
std::string DecodeEntry(CPakDirectory& dir, const PakEntryInfo& info, std::vector<BYTE>* pPacked,
                        std::vector<BYTE>* pOut) {
    const PakEntryHeader& h = info.header;
    const std::string method = PakMethodName(h.bMethod);
    // The size comes from the archive, so it is bounded before assign allocates that many bytes.
    if (h.dwUnpackedSize > kPakMaxUnpackedSize)
        return method + ": unpacked size " + std::to_string(h.dwUnpackedSize) +
               " is beyond the reader's limit";
    std::string error;
    if (!dir.ReadPacked(info, pPacked, &error))
        return error;
    pOut->assign(h.dwUnpackedSize, 0);
    const PakDecodeResult r = PakDecodeChecked(h.bMethod, pPacked->data(), pOut->data(),
                                               h.dwPackedSize, h.dwUnpackedSize);
    if (r.status != PakDecodeStatus::kComplete)
        return method + ": stopped after " + std::to_string(r.dwProduced) + " of " +
               std::to_string(h.dwUnpackedSize) + " bytes: " + PakDecodeStatusText(r.status);
    // A decoder can report completion and still miss the header's size: 990 bytes produced against
    // 1000 in the header passes the status test and fails here.
    if (r.dwProduced != h.dwUnpackedSize)
        return method + ": decodes to " + std::to_string(r.dwProduced) + " bytes, header says " +
               std::to_string(h.dwUnpackedSize);
    return std::string();
}

} // namespace pakcmd
