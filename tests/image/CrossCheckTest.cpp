// Pictures checked against an independent BMP implementation, ImageMagick's
// `convert`: run-length files it writes are read here, run-length streams
// written here are decoded by it, and files SaveBMP writes are read by it;
// every pixel's colour must agree. scripts/install-deps.sh installs
// ImageMagick, so without `convert` these tests fail; they are skipped only
// when BRINO_ALLOW_MISSING_TOOLS=1 says the machine cannot have it.
#include "tests/image/ImageTestSupport.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

bool HaveConvert() {
    return std::system("command -v convert >/dev/null 2>&1") == 0;
}

std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Colours (0xRRGGBB) by (x, y from the top), as `convert FILE txt:-` lists them.
std::map<std::pair<int, int>, DWORD> ConvertColours(const std::string& path) {
    std::map<std::pair<int, int>, DWORD> colours;
    const std::string text = RunCommand("convert '" + path + "' txt:- 2>/dev/null");
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        int x, y;
        unsigned rgb;
        const size_t hash = line.find('#');
        if (line[0] != '#' && hash != std::string::npos &&
            std::sscanf(line.c_str(), "%d,%d:", &x, &y) == 2 &&
            std::sscanf(line.c_str() + hash + 1, "%6x", &rgb) == 1)
            colours[{x, y}] = rgb;
    }
    return colours;
}

DWORD ColourAt(CNewDib& dib, int x, int y) {
    const DWORD v = PixelAt(dib, x, y);
    if (dib.m_nBitCount > 8)
        return v & 0xFFFFFF;
    const RGBQUAD& c = dib.GetBitmapInfo()->bmiColors[v];
    return (DWORD(c.rgbRed) << 16) | (DWORD(c.rgbGreen) << 8) | c.rgbBlue;
}

void ExpectSameColours(CNewDib& dib, const std::string& path) {
    const auto colours = ConvertColours(path);
    ASSERT_EQ(colours.size(), size_t(dib.m_nWidth) * dib.m_nHeight)
        << "convert could not read " << path;
    int wrong = 0;
    for (int y = 0; y < dib.m_nHeight; ++y)
        for (int x = 0; x < dib.m_nWidth; ++x) {
            const DWORD theirs = colours.at({x, y});
            const DWORD ours = ColourAt(dib, x, y);
            if (theirs != ours && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << std::hex << ours
                              << ", convert's " << theirs;
        }
    EXPECT_EQ(wrong, 0);
}

DWORD CompressionOf(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    DWORD compression = 0xFFFFFFFF;
    if (bytes.size() >= 34)
        std::memcpy(&compression, bytes.data() + 30, 4);
    return compression;
}

class CrossCheck : public ::testing::Test {
protected:
    void SetUp() override {
        if (HaveConvert())
            return;
        const char* allow = std::getenv("BRINO_ALLOW_MISSING_TOOLS");
        if (allow != nullptr && std::string(allow) == "1")
            GTEST_SKIP() << "ImageMagick's convert is not installed (BRINO_ALLOW_MISSING_TOOLS=1)";
        FAIL() << "ImageMagick's convert is not installed; scripts/install-deps.sh installs it "
                  "(set BRINO_ALLOW_MISSING_TOOLS=1 to skip instead)";
    }
    TempDir dir;
};

TEST_F(CrossCheck, ReadsRunLengthFilesThatConvertWrites) {
    // An odd width (row padding), flat areas (runs) and a gradient (literal runs).
    const std::string path = dir / "rle8.bmp";
    RunCommand("convert -size 61x37 gradient:red-blue -fill yellow -draw 'rectangle 5,5 30,20' "
               "-fill green -draw 'circle 40,25 50,30' +dither -colors 40 -type Palette "
               "-compress RLE BMP3:'" +
               path + "'");
    ASSERT_EQ(CompressionOf(path), DWORD(BI_RLE8)) << "convert did not write a run-length file";
    CNewDib dib;
    ASSERT_TRUE(dib.LoadBMP(path.c_str(), DIB_RGB_COLORS));
    EXPECT_EQ(dib.GetBitmapInfo()->bmiHeader.biCompression, DWORD(BI_RGB));
    ExpectSameColours(dib, path);
}

TEST_F(CrossCheck, RunLengthStreamsDecodeAsConvertDecodesThem) {
    struct Case {
        const char* what;
        int width, height, bits;
        std::vector<BYTE> stream;
    } cases[] = {
        {"RLE8: runs, odd literal run, delta, early end of line",
         9,
         4,
         8,
         {4, 1, 0, 5,  2,  3, 4, 5, 6, 0, // row 0: 1 1 1 1 2 3 4 5 6 (odd run + pad)
          0, 0,                           // end of line
          2, 7, 0, 2,  3,  1,             // row 1: 7 7, then delta right 3, up 1
          0, 3, 8, 9,  10, 0,             // row 2 from column 5: 8 9 10
          0, 0, 9, 11, 0,  1}},           // row 3: nine 11s, end of bitmap
        {"RLE4: nibble runs, odd literal runs, delta",
         11,
         3,
         4,
         {5, 0x12, 0,    3,    0x34, 0x50, 0, 0, // row 0: 1 2 1 2 1 3 4 5
          0, 2,    1,    0,                      // delta right 1
          0, 7,    0x67, 0x89, 0xAB, 0xC0,       // row 1 from column 1: 6..C (7 nibbles, 4 bytes)
          0, 0,    11,   0xDE, 0,    1}},        // row 2: D E D E ..., end of bitmap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackedDib packed(c.width, c.height, c.bits, c.bits == 8 ? BI_RLE8 : BI_RLE4);
        for (int i = 0; i < (1 << c.bits); ++i)
            packed.colors.push_back(Quad(BYTE(i * 17), BYTE(255 - i * 9), BYTE(i * 5 + 40)));
        packed.pixels = c.stream;
        packed.header.biSizeImage = DWORD(c.stream.size());
        const std::vector<BYTE> dibBytes = packed.Bytes();
        BITMAPFILEHEADER fh{0x4D42, DWORD(14 + dibBytes.size()), 0, 0,
                            DWORD(14 + 40 + 4 * packed.colors.size())};
        std::vector<BYTE> file(14);
        std::memcpy(file.data(), &fh, 14);
        file.insert(file.end(), dibBytes.begin(), dibBytes.end());
        const std::string path = dir / "stream.bmp";
        WriteFileBytes(path, file);
        CNewDib dib;
        ASSERT_TRUE(dib.LoadBMP(path.c_str(), DIB_RGB_COLORS));
        ExpectSameColours(dib, path);
    }
}

TEST_F(CrossCheck, ConvertReadsWhatSaveBMPWrites) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        CNewDib dib;
        ASSERT_TRUE(dib.Create(23, 9, 1, bits, DIB_RGB_COLORS));
        BYTE* p = static_cast<BYTE*>(dib.GetBits());
        for (int i = 0; i < Stride(23, bits) * 9; ++i)
            p[i] = BYTE(i * 73 + 11);
        if (bits == 16) // 5-5-5 pixels: keep the unused top bit clear
            for (int i = 1; i < Stride(23, bits) * 9; i += 2)
                p[i] &= 0x7F;
        const std::string path = dir / "saved.bmp";
        ASSERT_TRUE(dib.SaveBMP(path.c_str()));
        if (bits == 16) {
            // convert widens 5-bit channels its own way; compare the 5-bit values.
            const auto colours = ConvertColours(path);
            ASSERT_EQ(colours.size(), size_t(23 * 9));
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 23; ++x) {
                    const DWORD v = PixelAt(dib, x, y);
                    const DWORD c = colours.at({x, y});
                    EXPECT_EQ((c >> 19) & 31, (v >> 10) & 31) << x << "," << y;
                    EXPECT_EQ((c >> 11) & 31, (v >> 5) & 31) << x << "," << y;
                    EXPECT_EQ((c >> 3) & 31, v & 31) << x << "," << y;
                }
            continue;
        }
        ExpectSameColours(dib, path);
    }
}

} // namespace
