// brino-check --overlay: the outlines are drawn where the click areas are,
// on the last introduction frame, read back from the PNG written.
#include "tests/support/RunProcess.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"
#include "tools/DibPicture.h"
#include "tools/PngFile.h"

#include "pak/PakWriter.h"

#include <gtest/gtest.h>

namespace {

// A w x h picture of one colour.
std::vector<BYTE> Plain(int w, int h, PaletteColor color) {
    IndexedPicture p;
    p.width = w;
    p.height = h;
    p.palette = {color};
    p.pixels.assign(size_t(w) * h, 0);
    return BmpFileImage(p);
}

const uint8_t* Pixel(const RgbaPicture& p, int x, int y) {
    return &p.rgba[(size_t(y) * p.width + x) * 4];
}

bool Is(const RgbaPicture& p, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t* px = Pixel(p, x, y);
    return px[0] == r && px[1] == g && px[2] == b;
}

} // namespace

TEST(Overlay, OutlinesSitOnTheAreasOfTheLastIntroFrame) {
    TempDir dir;
    WriteFileBytes(dir / "FILES/BRINO.INI",
                   std::string("S.WAV\r\nS.WAV\r\n2\r\n2\r\n10\r\n1\r\n10\r\nP.PAK\r\n60x40\r\n"
                               "5,6,30,25\r\n40,2,55,12\r\nA\r\n"
                               "35,20,58,38\r\n-1,-1,-1,-1\r\nB\r\n"));
    WriteFileBytes(dir / "S.WAV", test_wave::Milliseconds(20));
    // The first intro frame red, the last grey: the overlay must use the last.
    const std::vector<std::vector<BYTE>> frames = {
        Plain(60, 40, {255, 0, 0}), Plain(60, 40, {90, 90, 90}), Plain(60, 40, {0, 0, 255}),
        Plain(60, 40, {0, 0, 255})};
    ASSERT_TRUE(WritePakFile((dir / "P.PAK").c_str(), frames, kPakLz));

    ProcessResult r = RunProcess(std::string(BRINO_CHECK_EXE) + " --overlay " +
                                 ShellQuote(dir / "areas.png") + " " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1) << r.err; // the programs A and B do not exist
    SourcePicture read;
    std::string error;
    ASSERT_TRUE(ReadPngFile(dir / "areas.png", &read, &error)) << error;
    ASSERT_FALSE(read.indexed);
    const RgbaPicture& p = read.trueColor;
    ASSERT_EQ(p.width, 60);
    ASSERT_EQ(p.height, 40);

    struct Area {
        int l, t, r, b;
        uint8_t red, green, blue;
        int xInside, yInside; // off the number, off the hidden strip
    };
    const Area areas[] = {{5, 6, 30, 25, 255, 0, 255, 29, 24},    // button 1, first area: magenta
                          {40, 2, 55, 12, 0, 255, 255, 54, 11},   // button 1, second area: cyan
                          {35, 20, 58, 38, 255, 0, 255, 50, 30}}; // button 2, first area
    for (const Area& a : areas) {
        SCOPED_TRACE(a.l);
        for (int x = a.l; x <= a.r; ++x) {
            EXPECT_TRUE(Is(p, x, a.t, a.red, a.green, a.blue)) << x;
            EXPECT_TRUE(Is(p, x, a.b, a.red, a.green, a.blue)) << x;
        }
        for (int y = a.t; y <= a.b; ++y) {
            EXPECT_TRUE(Is(p, a.l, y, a.red, a.green, a.blue)) << y;
            EXPECT_TRUE(Is(p, a.r, y, a.red, a.green, a.blue)) << y;
        }
        EXPECT_TRUE(Is(p, a.l + 1, a.t + 1, 0, 0, 0));        // the number's box
        EXPECT_TRUE(Is(p, a.xInside, a.yInside, 90, 90, 90)); // inside: the picture
    }
    // Outside every area: the last intro frame as it is, but for the strip
    // the window's edge hides (the last 4 columns and rows): darkened, with
    // every fourth diagonal black.
    EXPECT_TRUE(Is(p, 0, 0, 90, 90, 90));
    EXPECT_TRUE(Is(p, 2, 35, 90, 90, 90));
    EXPECT_TRUE(Is(p, 2, 36, 45, 45, 45));
    EXPECT_TRUE(Is(p, 3, 37, 0, 0, 0));
    EXPECT_TRUE(Is(p, 55, 0, 90, 90, 90));
    EXPECT_TRUE(Is(p, 56, 1, 45, 45, 45));
    // Button 2's number as the keys count it, "2" in the 5 x 7 font (one
    // pixel a font pixel on a picture this small): its top row lights
    // columns 1 to 3, its bottom row all five.
    const int x0 = 36 + 1, y0 = 21 + 1;
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(col >= 1 && col <= 3, Is(p, x0 + col, y0, 255, 0, 255)) << col;
        EXPECT_TRUE(Is(p, x0 + col, y0 + 6, 255, 0, 255)) << col;
    }
}

TEST(Overlay, NumbersGrowWithThePictureAndOtherFormatsAreRefused) {
    TempDir dir;
    WriteFileBytes(dir / "FILES/BRINO.INI",
                   std::string("S.WAV\r\nS.WAV\r\n1\r\n1\r\n10\r\n1\r\n10\r\nP.PAK\r\n"
                               "640x480\r\n100,100,300,200\r\n-1,-1,-1,-1\r\nA\r\n"));
    ASSERT_TRUE(WritePakFile((dir / "P.PAK").c_str(),
                             {Plain(640, 480, {90, 90, 90}), Plain(640, 480, {90, 90, 90})},
                             kPakLz));
    ProcessResult r = RunProcess(std::string(BRINO_CHECK_EXE) + " --overlay " +
                                 ShellQuote(dir / "areas.png") + " " + ShellQuote(dir.path()));
    SourcePicture read;
    std::string error;
    ASSERT_TRUE(ReadPngFile(dir / "areas.png", &read, &error)) << error << r.err;
    // 480 / 160: each font pixel a 3 x 3 square. "1": its bottom row lights
    // columns 1 to 3, from the box's corner (101, 101) plus one font pixel.
    const RgbaPicture& p = read.trueColor;
    for (int col = 0; col < 5; ++col)
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(col >= 1 && col <= 3,
                      Is(p, 101 + (1 + col) * 3 + d, 101 + 7 * 3 + d, 255, 0, 255))
                << col;
    EXPECT_TRUE(Is(p, 101 + 3 * 3, 101 + 3 + 1, 255, 0, 255)); // the stem, top row

    for (const char* name : {"areas.jpg", "areas.PNG.bmp", "areas"}) {
        r = RunProcess(std::string(BRINO_CHECK_EXE) + " --overlay " + ShellQuote(dir / name) + " " +
                       ShellQuote(dir.path()));
        EXPECT_EQ(2, r.status) << name;
        EXPECT_NE(std::string::npos, r.err.find("ending in .png")) << r.err;
        EXPECT_FALSE(FileExists(dir / name)) << name;
    }
}

// Areas that end at the picture's width or height, or beyond: only pixels on
// the picture change. Nothing wraps into column 0 of the next row, and
// nothing is written past the picture (brino-check runs under memcheck where
// valgrind is installed; the sanitizer build checks it with ASan).
TEST(Overlay, AreasEndingAtOrBeyondTheEdgesChangeOnlyThePicture) {
    TempDir dir;
    WriteFileBytes(dir / "FILES/BRINO.INI",
                   std::string("S.WAV\r\nS.WAV\r\n2\r\n1\r\n10\r\n1\r\n10\r\nP.PAK\r\n60x40\r\n"
                               "50,30,60,40\r\n40,5,100,20\r\nA\r\n"
                               "1,35,30,40\r\n10,20,30,90\r\nB\r\n"));
    WriteFileBytes(dir / "S.WAV", test_wave::Milliseconds(20));
    const std::vector<std::vector<BYTE>> frames(3, Plain(60, 40, {90, 90, 90}));
    ASSERT_TRUE(WritePakFile((dir / "P.PAK").c_str(), frames, kPakLz));

    ProcessResult r = RunProcess(std::string(BRINO_MEMCHECK) + BRINO_CHECK_EXE + " --overlay " +
                                 ShellQuote(dir / "areas.png") + " " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1) << r.out << r.err; // 1: the programs A and B do not exist
    EXPECT_EQ("", r.err) << "a memory checker's report";
    SourcePicture read;
    std::string error;
    ASSERT_TRUE(ReadPngFile(dir / "areas.png", &read, &error)) << error;
    const RgbaPicture& p = read.trueColor;
    ASSERT_EQ(p.width, 60);
    ASSERT_EQ(p.height, 40);
    // Column 0 and the last row outside the areas: the picture as it was,
    // but for the strip the window's edge hides (rows 36 to 39), hatched.
    auto hatched = [&p](int x, int y) {
        return (x + y) % 4 == 0 ? Is(p, x, y, 0, 0, 0) : Is(p, x, y, 45, 45, 45);
    };
    for (int y = 0; y < 40; ++y)
        EXPECT_TRUE(y < 36 ? Is(p, 0, y, 90, 90, 90) : hatched(0, y)) << "column 0, row " << y;
    for (int x = 31; x < 50; ++x)
        EXPECT_TRUE(hatched(x, 39)) << "row 39, column " << x;
    // What lies on the picture is drawn: edges up to the last column and row.
    const struct {
        int x, y;
        uint8_t r, g, b;
    } drawn[] = {
        {50, 30, 255, 0, 255}, {59, 30, 255, 0, 255}, {50, 39, 255, 0, 255}, // button 0, area 1
        {51, 31, 0, 0, 0},     {57, 39, 0, 0, 0}, // its number box, to the last row
        {40, 5, 0, 255, 255},  {59, 5, 0, 255, 255},  {40, 20, 0, 255, 255}, // area 2
        {1, 35, 255, 0, 255},  {30, 35, 255, 0, 255}, {1, 39, 255, 0, 255},  // button 1
        {30, 39, 255, 0, 255}, {10, 39, 0, 255, 255}, {30, 25, 0, 255, 255},
    };
    for (const auto& d : drawn)
        EXPECT_TRUE(Is(p, d.x, d.y, d.r, d.g, d.b)) << d.x << "," << d.y;
}

// As the launcher, the overlay decodes nothing when the frames together
// declare more than the memory budget.
TEST(Overlay, KeepsToTheMemoryBudget) {
    TempDir dir;
    WriteFileBytes(dir / "FILES/BRINO.INI",
                   std::string("S.WAV\r\nS.WAV\r\n0\r\n2\r\n10\r\n0\r\n10\r\nP.PAK\r\n60x40\r\n"));
    WriteFileBytes(dir / "S.WAV", test_wave::Milliseconds(20));
    const std::vector<std::vector<BYTE>> frames = {Plain(60, 40, {255, 0, 0}),
                                                   Plain(60, 40, {90, 90, 90})};
    ASSERT_TRUE(WritePakFile((dir / "P.PAK").c_str(), frames, kPakLz));
    const std::string command = std::string(BRINO_CHECK_EXE) + " --overlay " +
                                ShellQuote(dir / "areas.png") + " " + ShellQuote(dir.path());
    ProcessResult r = RunProcess(command + " --memory-limit 4K");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--overlay: the frames are not decoded"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir / "areas.png"));
    r = RunProcess(command + " --memory-limit 1M");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(FileExists(dir / "areas.png"));
}
