// unpack then build gives the configuration file byte for byte and an archive
// whose entries decode to the same pictures: on the demo, and on a data
// directory made by hand with the kinds of entries other tools write (4-bit
// and 24-bit pictures, short colour tables, all three methods, a program
// path with a byte beyond ASCII, an area to the picture's width and height).
#include "image/Newdib.h"
#include "pak/PakWriter.h"
#include "tests/make/MakeFixtures.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"
#include "tools/DibPicture.h"
#include "tools/brino-make/Build.h"
#include "tools/brino-make/Unpack.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

void ExpectRoundTrip(const std::string& dataDir, const char* introSound, const char* pressSound) {
    TempDir tmp;
    std::vector<std::string> problems;
    ASSERT_TRUE(UnpackDataDir(dataDir, tmp / "project", &problems)) << Join(problems);
    BuildResult r;
    ASSERT_TRUE(BuildDataDir(tmp / "project/brino.toml", tmp / "out", BuildOptions(), &r))
        << Join(r.problems);
    EXPECT_EQ(ReadFileBytes(tmp / "out/FILES/BRINO.INI"),
              ReadFileBytes(dataDir + "/FILES/BRINO.INI"));
    const std::vector<SourcePicture> before = DecodeFrames(dataDir),
                                     after = DecodeFrames(tmp / "out");
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(SamePicture(after[i], before[i])) << "frame " << i;
    EXPECT_EQ(ReadFileBytes(tmp / ("out/" + std::string(introSound))),
              ReadFileBytes(dataDir + "/" + introSound));
    EXPECT_EQ(ReadFileBytes(tmp / ("out/" + std::string(pressSound))),
              ReadFileBytes(dataDir + "/" + pressSound));
}

std::vector<BYTE> Bytes(const std::string& s) {
    return std::vector<BYTE>(s.begin(), s.end());
}

// A 4-bit BMP image through the picture object.
std::vector<BYTE> FourBitImage(const std::string& tmpFile) {
    CNewDib dib;
    EXPECT_TRUE(dib.Create(8, 6, 1, 4, DIB_RGB_COLORS));
    RGBQUAD colors[16];
    for (int i = 0; i < 16; ++i)
        colors[i] = RGBQUAD{BYTE(i * 15), BYTE(i * 7), BYTE(255 - i * 9), 0};
    EXPECT_TRUE(dib.SetColorTable(0, 16, colors));
    BYTE* bits = static_cast<BYTE*>(dib.GetBits());
    for (int i = 0; i < 4 * 6; ++i)
        bits[i] = BYTE(i * 37);
    EXPECT_TRUE(dib.SaveBMP(tmpFile.c_str()));
    return Bytes(ReadFileBytes(tmpFile));
}

// A 24-bit BMP image of a few colours.
std::vector<BYTE> TrueColourImage(const std::string& tmpFile) {
    CNewDib dib;
    EXPECT_TRUE(dib.Create(8, 6, 1, 24, DIB_RGB_COLORS));
    BYTE* bits = static_cast<BYTE*>(dib.GetBits());
    for (int i = 0; i < 24 * 6; ++i)
        bits[i] = BYTE(i % 5 * 50);
    EXPECT_TRUE(dib.SaveBMP(tmpFile.c_str()));
    return Bytes(ReadFileBytes(tmpFile));
}

} // namespace

#ifdef BRINO_DEMO_DATA
TEST(RoundTrip, Demo) {
    ExpectRoundTrip(BRINO_DEMO_DATA, "SOUND/INTRO.WAV", "SOUND/PRESS.WAV");
}
#endif

TEST(RoundTrip, HandMadeDataDirectory) {
    TempDir dir;
    WriteFileBytes(dir / "FILES/BRINO.INI",
                   std::string("SND\\A.WAV\r\nSND\\B.WAV\r\n2\r\n3\r\n100\r\n2\r\n50\r\n"
                               "PICS\\ALL.PAK\r\n8x6\r\n"
                               "0,0,3,2\r\n0,0,8,6\r\nTOOLS\\RUN.SH\r\n"
                               "5,0,7,1\r\n-1,-1,-1,-1\r\nTOOLS\\CAF\xC9.SH\r\n"));
    WriteFileBytes(dir / "SND/A.WAV", test_wave::Milliseconds(30));
    WriteFileBytes(dir / "SND/B.WAV", test_wave::Milliseconds(60));
    CPakWriter pak;
    const BYTE methods[] = {kPakStored, kPakLz, kPakDeflate};
    std::vector<std::vector<BYTE>> images = {
        BmpFileImage(TestPicture(8, 6, 1, 16)), BmpFileImage(TestPicture(8, 6, 2, 256)),
        FourBitImage(dir / "four.bmp"),         TrueColourImage(dir / "true.bmp"),
        BmpFileImage(TestPicture(8, 6, 3, 3)),  BmpFileImage(TestPicture(8, 6, 4, 200)),
        BmpFileImage(TestPicture(8, 6, 5, 1))};
    for (size_t i = 0; i < images.size(); ++i)
        ASSERT_TRUE(pak.AddEntry(images[i], methods[i % 3]));
    std::filesystem::create_directories(dir / "PICS");
    ASSERT_TRUE(pak.WriteFile((dir / "PICS/ALL.PAK").c_str()));
    ExpectRoundTrip(dir.path(), "SND/A.WAV", "SND/B.WAV");
}
