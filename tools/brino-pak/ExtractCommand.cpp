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
#include <iostream>
#include <string>

namespace pakcmd {

namespace {

// Why LoadPakEntry gave no block, as far as the archive's layout tells.
std::string WhyNotLoaded(const std::string& path, WORD nEntry) {
    // LoadPakEntry reports failure only as NULL, so the archive is opened a second time and the
    // possible causes are tested one by one. The first that matches is returned; running out of
    // memory is what remains when the layout explains nothing, not something measured.
    CPakDirectory dir;
    std::string error;
    if (!dir.Open(path.c_str(), &error))
        return error;
    const PakEntryInfo info = dir.ReadEntry(nEntry);
    if (!info.problem.empty())
        return info.problem;
    // The launcher's block begins after those 14 bytes, so a size of 14 leaves it empty while 15
    // leaves one byte.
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
    CommandLine line("extract");
    CLI::App& app = line.App();
    bool raw = false;
    // The three strings exist before the options are added, because each option keeps a reference
    // to its element; growing the vector later would leave those references dangling.
    std::vector<std::string> pos(3);
    app.add_flag("--raw", raw,
                 "OUT gets exactly the block the launcher's reader returns: the entry's decoded "
                 "bytes after the 14-byte file header");
    app.add_option("PAK", pos[0], "the archive")->required();
    app.add_option("ENTRY", pos[1], "the entry's number, from 0")->required();
    app.add_option("OUT", pos[2], "the file to write")->required();
    if (const EarlyExit end = line.Read(argc, argv, std::cout, std::cerr))
        return *end;
    unsigned long entry = 0;
    // The upper bound is the largest WORD, which is what makes the cast below lossless.
    if (!toolkit::ParseCount(pos[1], 65535, &entry))
        return line.UsageError("entry number must be 0 to 65535, not '" + pos[1] + "'", std::cerr);

    const WORD nEntry = static_cast<WORD>(entry);
    HGLOBAL h = LoadPakEntry(pos[0].c_str(), nEntry);
    if (h == NULL) {
        toolkit::PrintError(kTool, "extract: entry " + pos[1] + " of " + pos[0] +
                                       " cannot be loaded: " + WhyNotLoaded(pos[0], nEntry));
        return kExitFailed;
    }
    std::string error;
    bool written = false;
    if (raw) {
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
        // A failed lock skips the write and leaves error empty, which the report at the end turns
        // into "out of memory".
        written = p != NULL && PakWriteWholeFile(pos[2].c_str(), p, GlobalSize(h), &error);
        GlobalUnlock(h);
        GlobalFree(h);
    } else {
        CNewDib dib;
        const BOOL made = dib.CreateFromPackedDIB(h, DIB_RGB_COLORS);
        // Freed before the result is tested, so that success and refusal both release the block;
        // nothing below uses h again.
        GlobalFree(h);
        if (!made) {
            toolkit::PrintError(kTool, "extract: entry " + pos[1] + " of " + pos[0] +
                                           " is not a picture the launcher can show");
            return kExitFailed;
        }
        // The picture is first written beside OUT under a longer name, out.bmp going to
        // out.bmp.partial, and takes its final name only once the save has succeeded. If either
        // step fails, the partial file is removed.
        const std::string partial = pos[2] + ".partial";
        written = dib.SaveBMP(partial.c_str()) && RenameFile(partial.c_str(), pos[2].c_str());
        if (!written) {
            std::remove(partial.c_str());
            error = "cannot write " + pos[2];
        }
    }
    if (!written) {
        toolkit::PrintError(kTool, "extract: " + (error.empty() ? "out of memory" : error));
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace pakcmd
