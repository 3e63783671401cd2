// brino-pak on pictures: pack checks its files as the launcher's picture
// object would, list shows each entry's picture, and extract without --raw
// writes the picture the launcher would build, as a BMP file.
#include "image/Newdib.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

ProcessResult Tool(const std::string& args) {
    return RunProcess(std::string(BRINO_PAK_EXE) + " " + args);
}

// A w x h picture of `bits` bits per pixel with a pattern in every byte,
// saved as a BMP file.
std::string SavePicture(const std::string& path, int w, int h, int bits) {
    CNewDib dib;
    EXPECT_TRUE(dib.Create(w, h, 1, bits, DIB_RGB_COLORS));
    const int stride = ((w * bits + 31) / 32) * 4;
    BYTE* p = static_cast<BYTE*>(dib.GetBits());
    for (int i = 0; i < stride * h; ++i)
        p[i] = static_cast<BYTE>(i * 7 + i / stride);
    EXPECT_TRUE(dib.SaveBMP(path.c_str()));
    return ReadFileBytes(path);
}

} // namespace

TEST(BrinoPakPictures, PackListAndExtractAsBmp) {
    TempDir dir;
    const std::string a = SavePicture(dir / "a.bmp", 40, 30, 8);
    const std::string b = SavePicture(dir / "b.bmp", 9, 2, 24);
    const std::string pak = dir / "p.pak";
    ProcessResult r = Tool("pack " + ShellQuote(pak) + " --method deflate " +
                           ShellQuote(dir / "a.bmp") + " " + ShellQuote(dir / "b.bmp"));
    ASSERT_EQ(r.status, 0) << r.err;

    r = Tool("list " + ShellQuote(pak));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("picture"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("40x30x8"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("9x2x24"), std::string::npos) << r.out;

    // Pictures the object made come back byte for byte through the launcher's path.
    for (auto entry : {std::make_pair("0", a), std::make_pair("1", b)}) {
        const std::string out = dir / "out.bmp";
        r = Tool("extract " + ShellQuote(pak) + " " + entry.first + " " + ShellQuote(out));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFileBytes(out), entry.second) << entry.first;
        EXPECT_FALSE(FileExists(out + ".partial"));
    }
}

TEST(BrinoPakPictures, FilesThePictureObjectRefusesAreNotPacked) {
    TempDir dir;
    SavePicture(dir / "good.bmp", 8, 8, 8);
    std::string bad = ReadFileBytes(dir / "good.bmp");
    bad[14 + 14] = 7; // biBitCount 7
    WriteFileBytes(dir / "bad.bmp", bad);
    WriteFileBytes(dir / "text.bmp", std::string("not a picture at all"));
    for (const char* name : {"bad.bmp", "text.bmp"}) {
        const std::string pak = dir / "x.pak";
        std::remove(pak.c_str());
        ProcessResult r = Tool("pack " + ShellQuote(pak) + " " + ShellQuote(dir / "good.bmp") +
                               " " + ShellQuote(dir / name));
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.err.find(std::string(name) + " is not a BMP picture"), std::string::npos)
            << r.err;
        EXPECT_FALSE(FileExists(pak)) << name;
        // --raw packs it as it is; extracting it as a picture then fails cleanly.
        ASSERT_EQ(Tool("pack --raw " + ShellQuote(pak) + " " + ShellQuote(dir / name)).status, 0);
        r = Tool("extract " + ShellQuote(pak) + " 0 " + ShellQuote(dir / "o.bmp"));
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_FALSE(FileExists(dir / "o.bmp")) << name;
        EXPECT_NE(Tool("list " + ShellQuote(pak)).out.find("no picture"), std::string::npos);
    }
}

TEST(BrinoPakPictures, ARefusedBmpIsExplainedAndPointedToBrinoMake) {
    TempDir dir;
    SavePicture(dir / "good.bmp", 8, 8, 8);
    const std::string good = ReadFileBytes(dir / "good.bmp");
    std::string topDown = good;
    topDown.replace(22, 4, "\xF8\xFF\xFF\xFF", 4); // biHeight -8
    std::string bits7 = good;
    bits7[14 + 14] = 7;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
        bool bMakeReads;
    } cases[] = {
        {"top.bmp", topDown, ": a top-down BMP (negative height); brino-make build reads it", true},
        {"seven.bmp", bits7, ": 7 bits per pixel (--raw", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir / c.name, c.bytes);
        ProcessResult r =
            Tool("pack " + ShellQuote(dir / "x.pak") + " " + ShellQuote(dir / c.name));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(c.bMakeReads, r.err.find("brino-make") != std::string::npos) << r.err;
    }
}
