// brino-pak list: one line per entry, built from a table of columns so that
// a column is one more row (a column may read the entry's packed data
// through the directory object it is given, or load the entry as the
// launcher does through the archive's path).
#include "image/PackedDib.h"
#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "tools/ToolKit.h"
#include "tools/brino-pak/EntryRange.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace pakcmd {

namespace {

struct ListColumn {
    const char* title;
    int width; // negative: left-aligned
    std::string (*cell)(const std::string& path, CPakDirectory& dir, const PakEntryInfo& info);
};

// Width x height x bits of the picture the launcher would load, "-" when
// the entry cannot be loaded, "no picture" when its bytes are not one.
std::string PictureCell(const std::string& path, CPakDirectory&, const PakEntryInfo& e) {
    HGLOBAL h = LoadPakEntry(path.c_str(), static_cast<WORD>(e.nEntry));
    if (h == NULL)
        return "-";
    std::string cell = "no picture";
    PackedDibLayout layout;
    if (const BYTE* p = static_cast<const BYTE*>(GlobalLock(h))) {
        if (ReadPackedDibLayout(p, GlobalSize(h), &layout)) {
            const BITMAPINFOHEADER& bi = layout.header;
            cell = std::to_string(bi.biWidth) + "x" + std::to_string(bi.biHeight) + "x" +
                   std::to_string(bi.biBitCount);
            if (bi.biCompression == BI_RLE8 || bi.biCompression == BI_RLE4)
                cell += bi.biCompression == BI_RLE8 ? " rle8" : " rle4";
        }
        GlobalUnlock(h);
    }
    GlobalFree(h);
    return cell;
}

const ListColumn kColumns[] = {
    {"entry", 5,
     [](const std::string&, CPakDirectory&, const PakEntryInfo& e) {
         return std::to_string(e.nEntry);
     }},
    {"position", 10,
     [](const std::string&, CPakDirectory&, const PakEntryInfo& e) {
         return std::to_string(e.dwPosition);
     }},
    {"method", -9,
     [](const std::string&, CPakDirectory&, const PakEntryInfo& e) {
         return PakMethodName(e.header.bMethod);
     }},
    {"packed", 10,
     [](const std::string&, CPakDirectory&, const PakEntryInfo& e) {
         return std::to_string(e.header.dwPackedSize);
     }},
    {"unpacked", 10,
     [](const std::string&, CPakDirectory&, const PakEntryInfo& e) {
         return std::to_string(e.header.dwUnpackedSize);
     }},
    {"picture", -14, PictureCell},
};

void PrintCell(const std::string& text, int width, bool first) {
    std::printf(first ? "%*s" : "  %*s", width, text.c_str());
}

} // namespace

int RunList(int argc, char** argv) {
    CEntryRange range;
    if (const EarlyExit end = range.ReadArgsAndOpen("list", argc, argv))
        return *end;
    // An archive without entries is its 4 lead bytes at most; a longer file
    // whose directory names no entry is something else.
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(range.GetPath(), ec);
    if (range.GetCount() == 0 && !ec && size > 4) {
        toolkit::PrintError(kTool, "list: " + range.GetPath() +
                                       " is not a pak archive: its directory names no entry");
        return kExitFailed;
    }

    bool first = true;
    for (const ListColumn& c : kColumns) {
        PrintCell(c.title, c.width, first);
        first = false;
    }
    std::printf("\n");
    int problems = 0;
    range.ForEach([&](const PakEntryInfo& info) {
        if (!info.problem.empty()) {
            PrintCell(std::to_string(info.nEntry), kColumns[0].width, true);
            std::printf("  %s\n", info.problem.c_str());
            ++problems;
            return;
        }
        bool firstCell = true;
        for (const ListColumn& c : kColumns) {
            PrintCell(c.cell(range.GetPath(), range.GetDirectory(), info), c.width, firstCell);
            firstCell = false;
        }
        std::printf("\n");
    });
    if (range.GetCount() == 0)
        std::printf("(no entries)\n");
    return problems ? kExitFailed : kExitOk;
}

} // namespace pakcmd
