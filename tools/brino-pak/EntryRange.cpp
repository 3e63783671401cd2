// The entry walk and complete decoding shared by list, verify and bench.
#include "tools/brino-pak/EntryRange.h"

#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "tools/ToolKit.h"

namespace pakcmd {

void CEntryRange::AddArgs(CLI::App& app) {
    app.add_option("PAK", m_args);
    m_pCountOption = app.add_option("--count", m_countText)->type_name("N");
}

int CEntryRange::ReadArgsAndOpen(const char* name, int argc, char** argv,
                                 const std::function<void(CLI::App&)>& addOptions,
                                 const std::function<int(const Command&)>& check) {
    const Command& self = FindCommand(name);
    CLI::App app("", std::string(kTool) + " " + self.name);
    toolkit::UseToolConventions(app);
    AddArgs(app);
    if (addOptions)
        addOptions(app);
    int status = ReadCommandArgs(self, app, argc, argv);
    if (status == kGoOn && check)
        status = check(self);
    if (status == kGoOn)
        status = Open(self);
    return status;
}

int CEntryRange::Open(const Command& command) {
    if (m_args.size() != 1)
        return UsageError(command.name, "needs exactly one archive");
    const bool bCounted = m_pCountOption->count() > 0;
    if (bCounted && !ParseEntryCount(command.name, m_countText, &m_nCount))
        return toolkit::kExitUsage;
    std::string error;
    if (!m_dir.Open(GetPath().c_str(), &error)) {
        toolkit::PrintError(kTool, std::string(command.name) + ": " + error);
        return toolkit::kExitUsage;
    }
    if (!bCounted)
        m_nCount = m_dir.InferEntryCount();
    return kGoOn;
}

std::string DecodeEntry(CPakDirectory& dir, const PakEntryInfo& info, std::vector<BYTE>* pPacked,
                        std::vector<BYTE>* pOut) {
    const PakEntryHeader& h = info.header;
    const std::string method = PakMethodName(h.bMethod);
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
    if (r.dwProduced != h.dwUnpackedSize)
        return method + ": decodes to " + std::to_string(r.dwProduced) + " bytes, header says " +
               std::to_string(h.dwUnpackedSize);
    return std::string();
}

} // namespace pakcmd
