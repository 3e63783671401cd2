// brino-pak pack: one entry per input file, all packed by one method.
#include "image/Newdib.h"
#include "pak/PakWriter.h"
#include "platform/File.h"
#include "tools/BmpVariants.h"
#include "tools/ToolKit.h"
#include "tools/brino-pak/PakCommands.h"

#include <cstdio>
#include <vector>

namespace pakcmd {

namespace {

// The whole file, or false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<BYTE>* pData) {
    try {
        CFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
        const DWORD length = file.GetLength();
        pData->assign(length, 0);
        return length == 0 || file.Read(pData->data(), length) == length;
    } catch (const CFileException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

int RunPack(int argc, char** argv) {
    const Command& self = FindCommand("pack");
    CLI::App app("", std::string(kTool) + " " + self.name);
    toolkit::UseToolConventions(app);
    bool raw = false;
    std::string methodName = "lz";
    std::vector<std::string> pos;
    app.add_flag("--raw", raw);
    app.add_option("--method", methodName)->type_name("M");
    app.add_option("FILES", pos);
    const int status = ReadCommandArgs(self, app, argc, argv);
    if (status != kGoOn)
        return status;
    if (pos.size() < 2)
        return UsageError(self.name, "needs the archive to write and at least one file");
    BYTE method = kPakLz;
    if (!PakMethodFromName(methodName, &method))
        return UsageError(self.name, "unknown method '" + methodName + "' (stored, lz or deflate)");

    CPakWriter writer;
    uint64_t totalIn = 0;
    for (size_t i = 1; i < pos.size(); ++i) {
        std::vector<BYTE> data;
        if (!ReadWholeFile(pos[i], &data)) {
            toolkit::PrintError(kTool, "pack: cannot read " + pos[i]);
            return toolkit::kExitUsage;
        }
        // Entries are pictures: refuse what the picture object would refuse,
        // so that no archive is made that the launcher cannot show.
        CNewDib dib;
        if (!raw && !dib.LoadBMP(pos[i].c_str(), DIB_RGB_COLORS)) {
            // Say why, and where a form other programs write is taken.
            const std::string why = BmpRefusalReason(data);
            SourcePicture readable;
            std::string ignored;
            const bool bMakeReads = ReadBmpVariant(data, &readable, &ignored);
            toolkit::PrintError(
                kTool, "pack: " + pos[i] + " is not a BMP picture the launcher can show" +
                           (why.empty() ? "" : ": " + why) +
                           (bMakeReads ? "; brino-make build reads it and writes one that the "
                                         "launcher can"
                                       : "") +
                           " (--raw packs any file as it is)");
            return toolkit::kExitProblems;
        }
        if (data.size() <= 14)
            toolkit::PrintError(kTool, "pack: warning: " + pos[i] + " has 14 bytes or fewer; " +
                                           "the launcher cannot load entry " +
                                           std::to_string(i - 1));
        std::string error;
        if (!writer.AddEntry(data, method, &error)) {
            toolkit::PrintError(kTool, "pack: " + pos[i] + ": " + error);
            return toolkit::kExitProblems;
        }
        totalIn += data.size();
    }
    std::string error;
    if (!writer.WriteFile(pos[0].c_str(), &error)) {
        toolkit::PrintError(kTool, "pack: " + error);
        return toolkit::kExitProblems;
    }
    uint64_t totalOut = 0;
    for (size_t n = 0; n < writer.GetCount(); ++n)
        totalOut += writer.GetPackedSize(n);
    std::printf("%s: %zu entries, method %s, %llu bytes packed to %llu\n", pos[0].c_str(),
                writer.GetCount(), PakMethodName(method).c_str(),
                static_cast<unsigned long long>(totalIn),
                static_cast<unsigned long long>(totalOut));
    return toolkit::kExitOk;
}

} // namespace pakcmd
