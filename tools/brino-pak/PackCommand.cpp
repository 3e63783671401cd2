// brino-pak pack: one entry per input file, all packed by one method.
#include "image/Newdib.h"
#include "pak/PakWriter.h"
#include "platform/File.h"
#include "tools/BmpVariants.h"
#include "tools/ToolKit.h"
#include "tools/brino-pak/PakCommands.h"

#include <cstdio>
#include <iostream>
#include <vector>

namespace pakcmd {

namespace {

// The whole file, or false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<BYTE>* pData) {
    // Failure to open or read arrives as a CFileException and a failed allocation as bad_alloc;
    // both become false, and the CFile destructor closes the file on each path. After false,
    // *pData may hold zeros or part of the file.
    try {
        CFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
        const DWORD length = file.GetLength();
        pData->assign(length, 0);
        // An empty file counts as read without calling Read, and a read shorter than the length is
        // a failure.
        return length == 0 || file.Read(pData->data(), length) == length;
    } catch (const CFileException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

int RunPack(int argc, char** argv) {
    CommandLine line("pack");
    CLI::App& app = line.App();
    bool raw = false;
    std::string methodName = "lz", out;
    std::vector<std::string> files;
    app.add_option("--method", methodName, "stored, lz (the default) or deflate (raw, level 9)")
        ->type_name("M");
    app.add_flag("--raw", raw, "pack any files as they are, without checking them");
    app.add_option("OUT.pak", out, "the archive to write")->required();
    app.add_option("FILE", files, "the files to pack, entry i holding FILE i")->required();
    if (const EarlyExit end = line.Read(argc, argv, std::cout, std::cerr))
        return *end;
    BYTE method = kPakLz;
    // The default "lz" passes through the same lookup as a name the user typed, and an unknown
    // name ends the command before an input file is opened.
    if (!PakMethodFromName(methodName, &method))
        return line.UsageError("unknown method '" + methodName + "' (stored, lz or deflate)",
                               std::cerr);

    CPakWriter writer;
    uint64_t totalIn = 0;
    // Entries are added in argument order, so i is also the entry's number. Nothing is written to
    // OUT until the loop has finished, so a file refused midway leaves an existing OUT as it was.
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        std::vector<BYTE> data;
        if (!ReadWholeFile(file, &data)) {
            toolkit::PrintError(kTool, "pack: cannot read " + file);
            return kExitUsage;
        }
        // Entries are pictures: refuse what the picture object would refuse,
        // so that no archive is made that the launcher cannot show.
        CNewDib dib;
        // With --raw the picture is never loaded. Otherwise LoadBMP reads the file by its path a
        // second time, while the bytes that get packed are those already in data.
        if (!raw && !dib.LoadBMP(file.c_str(), DIB_RGB_COLORS)) {
            // Say why, and where a form other programs write is taken.
            const std::string why = BmpRefusalReason(data);
            // The converted picture and its message are thrown away; only whether the conversion
            // works matters, to decide if the hint about brino-make is added.
            SourcePicture readable;
            std::string ignored;
            const bool bMakeReads = ReadBmpVariant(data, &readable, &ignored);
            toolkit::PrintError(
                kTool, "pack: " + file + " is not a BMP picture the launcher can show" +
                           (why.empty() ? "" : ": " + why) +
                           (bMakeReads ? "; brino-make build reads it and writes one that the "
                                         "launcher can"
                                       : "") +
                           " (--raw packs any file as it is)");
            return kExitFailed;
        }
        // This only warns and the entry is still packed, keeping later entries at their expected
        // numbers. A file of 14 bytes triggers it, one of 15 does not.
        if (data.size() <= 14)
            toolkit::PrintError(kTool, "pack: warning: " + file + " has 14 bytes or fewer; " +
                                           "the launcher cannot load entry " + std::to_string(i));
        std::string error;
        if (!writer.AddEntry(data, method, &error)) {
            toolkit::PrintError(kTool, "pack: " + file + ": " + error);
            return kExitFailed;
        }
        totalIn += data.size();
    }
    std::string error;
    if (!writer.WriteFile(out.c_str(), &error)) {
        toolkit::PrintError(kTool, "pack: " + error);
        return kExitFailed;
    }
    // The packed sizes of the entries are added up rather than the written file being measured.
    // Both totals are 64-bit because many inputs together can pass 4 GB.
    uint64_t totalOut = 0;
    for (size_t n = 0; n < writer.GetCount(); ++n)
        totalOut += writer.GetPackedSize(n);
    // The casts match %llu on platforms where uint64_t is unsigned long.
    std::printf("%s: %zu entries, method %s, %llu bytes packed to %llu\n", out.c_str(),
                writer.GetCount(), PakMethodName(method).c_str(),
                static_cast<unsigned long long>(totalIn),
                static_cast<unsigned long long>(totalOut));
    return kExitOk;
}

} // namespace pakcmd
