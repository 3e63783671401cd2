// The walk over an archive's entries that list, verify and bench share: the
// arguments "PAK [--count N]", the archive opened and its entries counted
// (inferred from the directory without --count), each entry's directory
// value and header in order; and an entry decoded completely by the
// launcher's own decoders, for the commands that need its pixels.
#pragma once

#include "pak/PakDirectory.h"
#include "tools/brino-pak/PakCommands.h"

#include <functional>
#include <string>
#include <vector>

namespace pakcmd {

class CEntryRange {
public:
    // The start of every command over the walk: the command `name`'s line
    // read with PAK, --count N and the options `addOptions` puts on it; then
    // `check` on those options (empty to go on, or the status to end with
    // after reporting why); then the archive opened and its entries counted.
    // Empty to go on, or the status to end with.
    EarlyExit
    ReadArgsAndOpen(const char* name, int argc, char** argv,
                    const std::function<void(CLI::App&)>& addOptions = nullptr,
                    const std::function<EarlyExit(const CommandLineReader&)>& check = nullptr);

    const std::string& GetPath() const { return m_path; }
    CPakDirectory& GetDirectory() { return m_dir; }
    unsigned long GetCount() const { return m_nCount; }

    // Calls visit(info) for entries 0 .. GetCount()-1, in order.
    template <class Visit> void ForEach(Visit visit) {
        for (unsigned long n = 0; n < m_nCount; ++n)
            visit(m_dir.ReadEntry(static_cast<DWORD>(n)));
    }

private:
    void AddArgs(CLI::App& app);
    EarlyExit Open(const CommandLineReader& line, const char* name);

    std::string m_path;
    std::string m_countText;
    CLI::Option* m_pCountOption = nullptr;
    CPakDirectory m_dir;
    unsigned long m_nCount = 0;
};

// Reads entry `info`'s packed data and decodes it completely into *pOut
// (sized to the header's unpacked size). Returns what went wrong, empty when
// nothing did: a size beyond the reader's limit, packed data that cannot be
// read, a decoder that stops early or produces another length.
std::string DecodeEntry(CPakDirectory& dir, const PakEntryInfo& info, std::vector<BYTE>* pPacked,
                        std::vector<BYTE>* pOut);

} // namespace pakcmd
