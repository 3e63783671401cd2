// brino-pak extract: the entry as the launcher loads it, written as a BMP file
// through the picture object; with --raw, the block LoadPakEntry returns,
// written as it is. OUT appears complete or not at all.
#include "image/Newdib.h"
#include "pak/PakDirectory.h"
#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "platform/FileRename.h"
#include "tools/ToolKit.h"
#include "tools/brino-pak/PakCommands.h"

#include <cstdio>
#include <string>

namespace pakcmd {

namespace {

// Why LoadPakEntry gave no block, as far as the archive's layout tells.
std::string WhyNotLoaded(const std::string& path, WORD nEntry) {
    CPakDirectory dir;
    std::string error;
    if (!dir.Open(path.c_str(), &error))
        return error;
    const PakEntryInfo info = dir.ReadEntry(nEntry);
    if (!info.problem.empty())
        return info.problem;
    if (info.header.dwUnpackedSize <= 14)
        return "unpacked size " + std::to_string(info.header.dwUnpackedSize) +
               " leaves nothing after the 14-byte file header";
    if (info.header.dwUnpackedSize > kPakMaxUnpackedSize)
        return "unpacked size " + std::to_string(info.header.dwUnpackedSize) +
               " is beyond the reader's limit";
    return "out of memory";
}

} // namespace

int RunExtract(int argc, char** argv) {
    const Command& self = FindCommand("extract");
    CLI::App app("", std::string(kTool) + " " + self.name);
    toolkit::UseToolConventions(app);
    bool raw = false;
    std::vector<std::string> pos;
    app.add_flag("--raw", raw);
    app.add_option("ARGS", pos);
    const int status = ReadCommandArgs(self, app, argc, argv);
    if (status != kGoOn)
        return status;
    if (pos.size() != 3)
        return UsageError(self.name, "needs the archive, an entry number and an output file");
    unsigned long entry = 0;
    if (!toolkit::ParseCount(pos[1], 65535, &entry))
        return UsageError(self.name, "entry number must be 0 to 65535, not '" + pos[1] + "'");

    const WORD nEntry = static_cast<WORD>(entry);
    HGLOBAL h = LoadPakEntry(pos[0].c_str(), nEntry);
    if (h == NULL) {
        toolkit::PrintError(kTool, "extract: entry " + pos[1] + " of " + pos[0] +
                                       " cannot be loaded: " + WhyNotLoaded(pos[0], nEntry));
        return toolkit::kExitProblems;
    }
    std::string error;
    bool written = false;
    if (raw) {
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
        written = p != NULL && PakWriteWholeFile(pos[2].c_str(), p, GlobalSize(h), &error);
        GlobalUnlock(h);
        GlobalFree(h);
    } else {
        CNewDib dib;
        const BOOL made = dib.CreateFromPackedDIB(h, DIB_RGB_COLORS);
        GlobalFree(h);
        if (!made) {
            toolkit::PrintError(kTool, "extract: entry " + pos[1] + " of " + pos[0] +
                                           " is not a picture the launcher can show");
            return toolkit::kExitProblems;
        }
        const std::string partial = pos[2] + ".partial";
        written = dib.SaveBMP(partial.c_str()) && RenameFile(partial.c_str(), pos[2].c_str());
        if (!written) {
            std::remove(partial.c_str());
            error = "cannot write " + pos[2];
        }
    }
    if (!written) {
        toolkit::PrintError(kTool, "extract: " + (error.empty() ? "out of memory" : error));
        return toolkit::kExitProblems;
    }
    return toolkit::kExitOk;
}

} // namespace pakcmd
