// Writing launcher data through the authoring path: CNewDib pictures saved
// as BMP files, packed by the pak writer, and the configuration's lines.

#include "tests/view/LauncherData.h"

#include "image/Newdib.h"
#include "pak/PakWriter.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

std::string HostPath(const std::string& dir, const std::string& dosPath) {
    std::string p = dosPath;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return dir + "/" + p;
}

// One slot's picture as the bytes of a BMP file.
std::vector<BYTE> SlotPicture(const std::string& scratch, int nSlot, int cx, int cy) {
    CNewDib dib;
    if (!dib.Create(cx, cy, 1, 8, DIB_RGB_COLORS))
        throw std::runtime_error("cannot create a test picture");
    DWORD c = SlotColour(nSlot);
    RGBQUAD q = {static_cast<BYTE>(c & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF),
                 static_cast<BYTE>((c >> 16) & 0xFF), 0};
    // The pixels start at index 0: one colour for the whole picture.
    if (!dib.SetColorTable(0, 1, &q) || !dib.SaveBMP(scratch.c_str()))
        throw std::runtime_error("cannot save a test picture");
    std::string bytes = ReadFileBytes(scratch);
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

} // namespace

// Red carries the slot's low byte, green its high bit, blue marks the
// colour as a slot's.
DWORD SlotColour(int nSlot) {
    return (static_cast<DWORD>(nSlot & 0xFF) << 16) |
           (static_cast<DWORD>(0x40 + (nSlot >> 8)) << 8) | 0x99u;
}

int SlotOfColour(DWORD colour) {
    int nGreen = static_cast<int>((colour >> 8) & 0xFF);
    if ((colour & 0xFF) != 0x99 || (colour >> 24) != 0 || nGreen < 0x40 || nGreen > 0x41)
        return -1;
    return static_cast<int>((colour >> 16) & 0xFF) | ((nGreen - 0x40) << 8);
}

std::string IniText(const TestConfig& c) {
    std::string s;
    auto line = [&s](const std::string& text) { s += text + "\r\n"; };
    auto area = [&line](const RECT& r) {
        line(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
             "," + std::to_string(r.bottom));
    };
    line(c.szIntroSound);
    line(c.szButtonSound);
    line(std::to_string(c.buttons.size()));
    line(std::to_string(c.nIntroFrames));
    line(std::to_string(c.nIntroPeriod));
    line(std::to_string(c.nButtonFrames));
    line(std::to_string(c.nButtonPeriod));
    line(c.szPakFile);
    line(std::to_string(c.cxPicture) + "x" + std::to_string(c.cyPicture));
    for (const TestButton& b : c.buttons) {
        area(b.rcArea1);
        area(b.rcArea2);
        line(b.szProgram);
    }
    return s;
}

void WriteLauncherData(const std::string& dir, const TestConfig& config, int nEntries,
                       const std::vector<int>& brokenSlots) {
    WriteFileBytes(dir + "/FILES/BRINO.INI", IniText(config));
    WriteFileBytes(HostPath(dir, config.szIntroSound), "RIFF....WAVE");
    WriteFileBytes(HostPath(dir, config.szButtonSound), "RIFF....WAVE");
    if (nEntries < 0)
        nEntries = config.SlotCount();
    std::string scratch = dir + "/picture.bmp";
    CPakWriter writer;
    for (int s = 0; s < nEntries; ++s) {
        // Alternate the methods so that every decoder serves the launcher.
        BYTE method = s % 3 == 0 ? kPakStored : s % 3 == 1 ? kPakLz : kPakDeflate;
        std::vector<BYTE> picture = SlotPicture(scratch, s, config.cxPicture, config.cyPicture);
        if (std::find(brokenSlots.begin(), brokenSlots.end(), s) != brokenSlots.end())
            picture[14 + 14] = 3; // biBitCount, after the file header
        std::string error;
        if (!writer.AddEntry(picture, method, &error))
            throw std::runtime_error(error);
    }
    std::filesystem::remove(scratch);
    std::string error;
    if (!writer.WriteFile(HostPath(dir, config.szPakFile).c_str(), &error))
        throw std::runtime_error(error);
}
