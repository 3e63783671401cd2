// unpack then build gives the configuration file byte for byte and an archive
// whose entries decode to the same pictures: on the demo, and on a data
// directory made by hand with the kinds of entries other tools write (4-bit
// and 24-bit pictures, short colour tables, all three methods, a program
// path with a byte beyond ASCII, an area to the picture's width and height).
#include "image/Newdib.h"
#include "launcher/core/MemoryBudget.h"
#include "pak/PakWriter.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"
#include "tests/tools/brino-make/MakeFixtures.h"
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

// unpack reads only files of the data directory, decodes nothing the
// launcher would not, and when it fails leaves nothing, so that the next
// try works; a folder's name cannot add lines to the project file.
TEST(Unpack, RefusesWhatLiesOutsideAndLeavesNothingWhenItFails) {
    TempDir tmp;
    WriteSmallProject(tmp / "project");
    const std::string data = tmp / "data\n[press]\nperiod = 1";
    BuildResult built;
    ASSERT_TRUE(BuildDataDir(tmp / "project/brino.toml", data, BuildOptions(), &built))
        << Join(built.problems);
    const std::string ini = ReadFileBytes(data + "/FILES/BRINO.INI");
    WriteFileBytes(tmp / "secret.wav", std::string("RIFF secret"));
    std::filesystem::create_symlink(tmp / "secret.wav", data + "/SOUND/LINK.WAV");
    auto withIntroSound = [&](const std::string& line) {
        WriteFileBytes(data + "/FILES/BRINO.INI", line + ini.substr(ini.find("\r\n")));
    };
    const struct {
        std::string introSound, message;
    } cases[] = {
        {"..\\secret.wav", "sound file '..\\secret.wav' lies outside the data directory"},
        {tmp / "secret.wav", "lies outside the data directory: not copied"},
        {"SOUND\\LINK.WAV", "sound file 'SOUND\\LINK.WAV' lies outside the data directory"},
        {"SOUND\\MISSING.WAV", "sound file 'SOUND\\MISSING.WAV' cannot be copied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.introSound);
        withIntroSound(c.introSound);
        std::vector<std::string> problems;
        EXPECT_FALSE(UnpackDataDir(data, tmp / "unpacked", &problems));
        EXPECT_NE(Join(problems).find(c.message), std::string::npos) << Join(problems);
        EXPECT_FALSE(std::filesystem::exists(tmp / "unpacked"));
        EXPECT_FALSE(FileExists(tmp / "unpacked/sounds/intro.wav"));
    }
    // Into an empty folder that was there: the folder stays, empty.
    std::filesystem::create_directories(tmp / "empty");
    std::vector<std::string> problems;
    EXPECT_FALSE(UnpackDataDir(data, tmp / "empty", &problems));
    EXPECT_TRUE(std::filesystem::is_empty(tmp / "empty"));

    // Fixed, the same unpack works; the folder's name stays in its comment.
    withIntroSound("SOUND\\TICK.WAV");
    problems.clear();
    ASSERT_TRUE(UnpackDataDir(data, tmp / "empty", &problems)) << Join(problems);
    const std::string toml = ReadFileBytes(tmp / "empty/brino.toml");
    EXPECT_EQ(toml.substr(0, toml.find('\n')), "# Unpacked from " + tmp.path() +
                                                   "/data\\x0a[press]\\x0aperiod = 1 by brino-make "
                                                   "unpack; build it with");
    BuildResult again;
    EXPECT_TRUE(BuildDataDir(tmp / "empty/brino.toml", tmp / "out", BuildOptions(), &again))
        << Join(again.problems);
}

// Frames whose headers declare more than the launcher's memory budget are
// not decoded: the launcher would refuse them before decoding too.
TEST(Unpack, KeepsToTheMemoryBudget) {
    TempDir tmp;
    WriteSmallProject(tmp / "project");
    BuildResult built;
    ASSERT_TRUE(BuildDataDir(tmp / "project/brino.toml", tmp / "data", BuildOptions(), &built));
    // Three entries that declare 255 MiB each, against a budget of 512 MiB.
    const std::vector<BYTE> stub(16, 0);
    CPakWriter declared;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(declared.AddPackedEntry(stub, 255u << 20, kPakLz));
    ASSERT_TRUE(declared.WriteFile((tmp / "data/FILES/SMALL.PAK").c_str()));
    std::vector<std::string> problems;
    EXPECT_FALSE(UnpackDataDir(tmp / "data", tmp / "unpacked", &problems, 512u << 20));
    EXPECT_NE(Join(problems).find("the launcher would not load these frames"), std::string::npos)
        << Join(problems);
    EXPECT_FALSE(std::filesystem::exists(tmp / "unpacked"));
}
