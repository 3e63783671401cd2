/*
 * Builds the inputs of the brino-make tests and reads the results back. WriteSmallProject lays out
 * a project on disk from kSmallProject, TestPicture's images and two waves; after a build,
 * DecodeFrames loads the data directory through the launcher's own configuration, pak and picture
 * code. SamePicture then compares two decoded frames and says how they differ.
 */
#include "tests/tools/brino-make/MakeFixtures.h"

#include "image/Newdib.h"
#include "launcher/core/LaunchConfig.h"
#include "pak/PakReader.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"
#include "tools/DibPicture.h"
#include "tools/PngFile.h"

#include <filesystem>

// Pixel (x, y) gets index (3x + 5y + seed) % colors: with seed 7 and 16 colours, (1, 2) gets 20 %
// 16 = 4. `colors` must be 1 to 256, as it divides and an index is one byte. Beyond 32 the palette
// may repeat entries, since the green steps of 8 wrap.
IndexedPicture TestPicture(int w, int h, int seed, int colors) {
    IndexedPicture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < colors; ++i)
        p.palette.push_back({uint8_t(i * 16 + seed), uint8_t(255 - i * 8), uint8_t(i * seed)});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels.push_back(uint8_t((x * 3 + y * 5 + seed) % colors));
    return p;
}

const char* const kSmallProject = R"([launcher]
pak = "FILES\\SMALL.PAK"

[intro]
frames = ["art/intro_*.png"]
period = 80
sound = { source = "audio/tick.wav", path = "SOUND\\TICK.WAV" }

[press]
period = 60
sound = { source = "audio/press.wav", path = "SOUND\\PRESS.WAV" }

[[button]]
name = "Go"
frames = ["art/go_*.png"]
area = [1, 1, 6, 4]
program = "GO.SH"
# Grüße: text beyond ASCII in comments and strings is allowed
)";

// Writes over what is there, so a second call repairs a spoiled project. GO.SH is not written, and
// a build warns about it.
void WriteSmallProject(const std::string& dir) {
    std::string error;
    std::filesystem::create_directories(dir + "/art");
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(WriteIndexedPngFile(dir + "/art/intro_" + std::to_string(i) + ".png",
                                        TestPicture(8, 6, i), &error))
            << error;
    ASSERT_TRUE(WriteIndexedPngFile(dir + "/art/go_0.png", TestPicture(8, 6, 7), &error));
    WriteFileBytes(dir + "/audio/tick.wav", test_wave::Milliseconds(40));
    WriteFileBytes(dir + "/audio/press.wav", test_wave::Milliseconds(100));
    WriteFileBytes(dir + "/brino.toml", std::string(kSmallProject));
}

// Works from inside the data directory because the configuration names the pak by a relative path.
// An unreadable configuration gives an empty list without failing the test, so callers should
// check the size.
std::vector<SourcePicture> DecodeFrames(const std::string& dataDir) {
    ScopedChdir in(dataDir);
    CLaunchConfig c;
    struct Ignore : ConfigMessageSink {
        void ShowMessage(const char*) override {}
    } sink;
    std::vector<SourcePicture> frames;
    if (!ReadViewConfig(INI_FILE, c, sink))
        return frames;
    // For the small project this is 2 + 1 x 1 = 3 entries.
    const int total = c.m_nIntroFrames + c.m_nButtons * c.m_nButtonFrames;
    for (int s = 0; s < total; ++s) {
        HGLOBAL h = LoadPakEntry(c.m_szPakFile, WORD(s));
        EXPECT_NE(h, (HGLOBAL)NULL) << "entry " << s;
        if (h == NULL)
            break;
        CNewDib dib;
        EXPECT_TRUE(dib.CreateFromPackedDIB(h, DIB_RGB_COLORS));
        GlobalFree(h);
        SourcePicture p;
        std::string error;
        // A picture that fails to convert is still added, which keeps list positions equal to
        // entry numbers.
        EXPECT_TRUE(PictureFromDib(dib, &p, &error)) << error;
        frames.push_back(p);
    }
    return frames;
}

::testing::AssertionResult SamePicture(const SourcePicture& a, const SourcePicture& b) {
    // Sizes come first because pixel lists alone cannot tell shapes apart: 8x6 and 6x8 both hold
    // 48.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << "different sizes";
    if (a.indexed && b.indexed) {
        if (a.palettized.pixels != b.palettized.pixels)
            return ::testing::AssertionFailure() << "different pixels";
        if (!(a.palettized.palette == b.palettized.palette))
            return ::testing::AssertionFailure() << "different palettes";
    }
    // Also decides the mixed case, where only one picture is indexed.
    if (ToRgba(a).rgba != ToRgba(b).rgba)
        return ::testing::AssertionFailure() << "different colours";
    return ::testing::AssertionSuccess();
}
