// Writing launcher data through the authoring path: CNewDib pictures saved
// as BMP files, packed by the pak writer, and the configuration's lines.

#include "tests/launcher/LauncherData.h"

#include "image/Newdib.h"
#include "pak/PakLzEncode.h"
#include "pak/PakWriter.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"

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
    WriteFileBytes(HostPath(dir, config.szIntroSound), test_wave::Milliseconds(40));
    WriteFileBytes(HostPath(dir, config.szButtonSound), test_wave::Milliseconds(100));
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

void WriteOneColourLzPak(const std::string& path, int nEntries, int cx, int cy) {
    const DWORD stride = (static_cast<DWORD>(cx) + 3) & ~3u;
    const DWORD pixels = stride * static_cast<DWORD>(cy);
    const DWORD offBits = 14 + 40 + 256 * 4;
    std::vector<BYTE> head(offBits, 0);
    head[0] = 'B';
    head[1] = 'M';
    PakWriteLe32(&head[2], offBits + pixels); // bfSize
    PakWriteLe32(&head[10], offBits);         // bfOffBits
    PakWriteLe32(&head[14], 40);              // biSize
    PakWriteLe32(&head[18], cx);              // biWidth
    PakWriteLe32(&head[22], cy);              // biHeight, bottom-up
    PakWriteLe16(&head[26], 1);               // biPlanes
    PakWriteLe16(&head[28], 8);               // biBitCount
    PakWriteLe32(&head[34], pixels);          // biSizeImage; biCompression 0
    PakWriteLe32(&head[46], 256);             // biClrUsed; the palette all black
    std::vector<BYTE> packed = PakLzEncode(head);
    // Escape, long back-reference with a 1-byte offset field and a 4-byte
    // length field (0x32), distance 1 (0xFF), length: every pixel.
    const BYTE escape = packed[0];
    const BYTE token[7] = {escape, 0x32, 0xFF, 0, 0, 0, 0};
    packed.insert(packed.end(), token, token + 7);
    PakWriteLe32(&packed[packed.size() - 4], pixels);
    CPakWriter writer;
    std::string error;
    for (int n = 0; n < nEntries; ++n)
        if (!writer.AddPackedEntry(packed, offBits + pixels, kPakLz, &error))
            throw std::runtime_error(error);
    if (!writer.WriteFile(path.c_str(), &error))
        throw std::runtime_error(error);
}

void WriteDeclaredSizePak(const std::string& path, int nEntries, DWORD dwUnpackedSize) {
    std::vector<BYTE> packed(14, 0);
    packed[0] = 'B';
    packed[1] = 'M';
    CPakWriter writer;
    std::string error;
    for (int n = 0; n < nEntries; ++n)
        if (!writer.AddPackedEntry(packed, dwUnpackedSize, kPakStored, &error))
            throw std::runtime_error(error);
    if (!writer.WriteFile(path.c_str(), &error))
        throw std::runtime_error(error);
}
