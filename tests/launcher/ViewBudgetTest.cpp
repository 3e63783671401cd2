// The memory budget of decoded pictures at the view's creation: a data
// directory whose pictures declare more than the budget is refused before
// anything is decoded; one within it loads in full.
#include "tests/launcher/ViewHarness.h"

#include "image/Newdib.h"

#include "launcher/core/MemoryBudget.h"
#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "platform/GlobalMemory.h"
#include "platform/gdi/GdiObject.h"
#include "platform/window/MessageReport.h"
#include "tests/support/TestWave.h"

#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in KiB ("VmRSS" now, "VmHWM" the peak since
// the last ResetPeakResident), or -1.
long StatusKiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

bool ResetPeakResident() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return out.good();
}

std::vector<std::string> g_details;
void CollectDetail(const std::string&, const std::string& detail) {
    g_details.push_back(detail);
}

class ViewBudgetTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        g_details.clear();
        AfxSetMessageReport(CollectDetail);
    }
    void TearDown() override {
        AfxSetMessageReport(NULL);
        ViewTest::TearDown();
    }

    // Data whose every slot is a cx x cy one-colour picture, LZ-packed
    // without being made, then the frame and view.
    void StartOnOneColourPak(int cx, int cy) {
        WriteLauncherData(dir.path(), config, 0);
        WriteOneColourLzPak(dir / "FILES/SCREEN.PAK", config.SlotCount(), cx, cy);
        m_inDir.reset(new ScopedChdir(dir.path()));
        ASSERT_TRUE(host.Create(NULL, "", WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                                CRect(0, 0, config.cxPicture + 6, config.cyPicture + 24)));
    }

    // The detail beside the box has each of `words`.
    void ExpectRefusedWithNothingLeft(const std::vector<std::string>& words = {}) {
        ASSERT_EQ(1u, desktop.MessageBoxes().size());
        EXPECT_EQ("Error when load pak", desktop.MessageBoxes()[0].text);
        EXPECT_EQ(nullptr, host.GetActiveView());
        ASSERT_EQ(1u, g_details.size());
        for (const std::string& w : words)
            EXPECT_NE(std::string::npos, g_details[0].find(w)) << w << " in " << g_details[0];
    }
};

// 40 entries of 16000 x 16000 one-colour pictures: 10 GB declared by a file
// of a few kilobytes. The default budget (1 GiB at most) refuses them, and
// the refusal costs next to nothing: decoding even one would add 256 MB.
TEST_F(ViewBudgetTest, ADecompressionBombIsRefusedBeforeAnythingIsDecoded) {
    if (!ResetPeakResident() || StatusKiB("VmHWM") < 0)
        GTEST_SKIP() << "the system does not report peak resident memory";
    config.nIntroFrames = 40;
    config.cxPicture = 640;
    config.cyPicture = 480;
    const long nBlocks = GlobalBlockCount();
    ASSERT_TRUE(ResetPeakResident());
    const long before = StatusKiB("VmRSS");
    StartOnOneColourPak(16000, 16000);
    const long peak = StatusKiB("VmHWM");
    ExpectRefusedWithNothingLeft(
        {"10240043120 bytes", "more than the memory budget of", "--memory-limit 10G"});
    EXPECT_LT(peak - before, 64 * 1024) << "peak resident KiB " << peak << ", before " << before;
    EXPECT_EQ(nBlocks, GlobalBlockCount());
}

// The fixture's two sounds as played (44.1 kHz, stereo, 16 bits): 40 ms and
// 100 ms at 22050 Hz are 882 and 2205 frames there, doubled.
const uint64_t kFixtureSoundBytes = (2 * 882 + 2 * 2205) * 4;

// 16 entries of 256 MiB declare 4 GiB, which a 32-bit sum would see as 0:
// the total is counted in 64 bits and refused whatever the budget.
TEST_F(ViewBudgetTest, DeclaredSizesAreAddedUpWithoutWrappingAtFourGibibytes) {
    config.nIntroFrames = 16;
    WriteLauncherData(dir.path(), config, 0);
    WriteDeclaredSizePak(dir / "FILES/SCREEN.PAK", 16, kPakMaxUnpackedSize);
    const long nBlocks = GlobalBlockCount();
    m_inDir.reset(new ScopedChdir(dir.path()));
    ASSERT_TRUE(host.Create(NULL, "", WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                            CRect(0, 0, config.cxPicture + 6, config.cyPicture + 24)));
    ExpectRefusedWithNothingLeft(
        {"the 16 pictures decode to 4294967296 bytes and the 2 sounds take 24696 bytes"});
    EXPECT_EQ(nBlocks, GlobalBlockCount());
}

// Budget b: pictures and sounds holding exactly b bytes load; one byte more
// and nothing does.
TEST_F(ViewBudgetTest, ExactlyTheBudgetLoadsOneByteOverDoesNot) {
    config.nIntroFrames = 3;
    config.nButtonFrames = 2;
    config.buttons = {TestButton{{0, 0, 9, 9}, {-1, -1, -1, -1}, "INSTALL\\SETUP.EXE"}};
    const int cx = 41, cy = 30; // rows padded to 44 bytes
    const uint64_t entry = 14 + 40 + 1024 + 44 * cy;
    const uint64_t total = entry * config.SlotCount() + kFixtureSoundBytes;

    host.m_session.nPictureBudget = total;
    StartOnOneColourPak(cx, cy);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    ASSERT_NE(nullptr, host.m_pView);
    for (int s = 0; s < config.SlotCount(); ++s) {
        ASSERT_NE(nullptr, host.m_pView->m_apDib[s]) << s;
        EXPECT_EQ(cx, host.m_pView->m_apDib[s]->m_nWidth) << s;
    }

    Restart(); // ends the reporting with the first run
    g_details.clear();
    AfxSetMessageReport(CollectDetail);
    host.m_session.nPictureBudget = total - 1;
    StartOnOneColourPak(cx, cy);
    ExpectRefusedWithNothingLeft({std::to_string(total) + " bytes", std::to_string(total - 1)});
}

// RLE8 pictures of 4096 x 4096 whose data is only the end-of-bitmap mark:
// each entry declares about a kilobyte and builds a 16 MiB picture. The
// pictures as built count against the budget: the fifth passes 64 MiB
// (and the sounds).
TEST_F(ViewBudgetTest, CompressedPicturesCountAsBuilt) {
    config.nIntroFrames = 20;
    WriteLauncherData(dir.path(), config, 0);
    std::vector<BYTE> bmp(14 + 40 + 1024 + 2, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    PakWriteLe32(&bmp[2], static_cast<DWORD>(bmp.size())); // bfSize
    PakWriteLe32(&bmp[10], 14 + 40 + 1024);                // bfOffBits
    PakWriteLe32(&bmp[14], 40);                            // biSize
    PakWriteLe32(&bmp[18], 4096);                          // biWidth
    PakWriteLe32(&bmp[22], 4096);                          // biHeight
    PakWriteLe16(&bmp[26], 1);                             // biPlanes
    PakWriteLe16(&bmp[28], 8);                             // biBitCount
    PakWriteLe32(&bmp[30], BI_RLE8);                       // biCompression
    PakWriteLe32(&bmp[34], 2);                             // biSizeImage
    PakWriteLe32(&bmp[46], 256);                           // biClrUsed
    bmp[bmp.size() - 1] = 1;                               // 00 01: end of bitmap
    ASSERT_TRUE(WritePakFile((dir / "FILES/SCREEN.PAK").c_str(),
                             std::vector<std::vector<BYTE>>(20, bmp), kPakStored));
    host.m_session.nPictureBudget = (uint64_t(64) << 20) + kFixtureSoundBytes;
    const long nBlocks = GlobalBlockCount();
    const long nGdiObjects = GdiObjectCount();
    m_inDir.reset(new ScopedChdir(dir.path()));
    ASSERT_TRUE(host.Create(NULL, "", WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                            CRect(0, 0, config.cxPicture + 6, config.cyPicture + 24)));
    ExpectRefusedWithNothingLeft({"the first 5 of 20 pictures take 83886080 bytes"});
    EXPECT_EQ(nBlocks, GlobalBlockCount());
    EXPECT_EQ(nGdiObjects, GdiObjectCount());
}

// The sounds count as the pictures do: a sound that takes the budget's last
// bytes refuses the view, naming it; a file named on both lines counts
// once, and a wave the sound call refuses (so never plays) not at all.
TEST_F(ViewBudgetTest, SoundsCountAgainstTheBudget) {
    config.nIntroFrames = 2;
    const int cx = 41, cy = 30;
    const uint64_t pictures = (14 + 40 + 1024 + 44 * cy) * uint64_t(config.SlotCount());
    // A 10 s sound at 8 kHz, mono, 8 bits: 80,000 bytes in the file and
    // 1,764,000 as played.
    const std::string tenSeconds = test_wave::Bytes(8000, 1, 8, 80000);
    struct Case {
        const char* name;
        const char* press; // the press sound's path; the intro is SOUND\TICK.WAV
        std::string tick, pressBytes;
        uint64_t budget;
        bool loads;
        const char* detail;
    } const cases[] = {
        {"a long sound over the budget", "SOUND\\PRESS.WAV", tenSeconds,
         test_wave::Milliseconds(100), pictures + 1764000 + 2205 * 8 - 1, false,
         "and the 2 sounds take 1781640 bytes"},
        {"the same file on both lines", "SOUND\\TICK.WAV", tenSeconds, "", pictures + 1764000, true,
         ""},
        {"a refused sound", "SOUND\\PRESS.WAV", test_wave::Bytes(1, 1, 16, 3100),
         test_wave::Milliseconds(100), pictures + 2205 * 8, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        g_details.clear();
        AfxSetMessageReport(CollectDetail);
        config.szButtonSound = c.press;
        WriteLauncherData(dir.path(), config, 0);
        WriteOneColourLzPak(dir / "FILES/SCREEN.PAK", config.SlotCount(), cx, cy);
        WriteFileBytes(dir / "SOUND/TICK.WAV", c.tick);
        if (!c.pressBytes.empty())
            WriteFileBytes(dir / "SOUND/PRESS.WAV", c.pressBytes);
        host.m_session.nPictureBudget = c.budget;
        m_inDir.reset(new ScopedChdir(dir.path()));
        ASSERT_TRUE(host.Create(NULL, "", WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                                CRect(0, 0, config.cxPicture + 6, config.cyPicture + 24)));
        if (c.loads) {
            EXPECT_TRUE(desktop.MessageBoxes().empty());
            EXPECT_NE(nullptr, host.m_pView);
        } else {
            ExpectRefusedWithNothingLeft({c.detail});
        }
    }
}

// An entry that cannot be read is the failure it always was, within the
// budget and with the slots before it readable.
TEST_F(ViewBudgetTest, AnEntryCutShortIsTheUsualLoadFailure) {
    config.nIntroFrames = 4;
    WriteLauncherData(dir.path(), config);
    // The file ends inside the last entry's packed data.
    const std::string pak = dir / "FILES/SCREEN.PAK";
    const std::string bytes = ReadFileBytes(pak);
    WriteFileBytes(pak, bytes.substr(0, bytes.size() - 10));
    host.m_session.nPictureBudget = 1 << 20;
    m_inDir.reset(new ScopedChdir(dir.path()));
    ASSERT_TRUE(host.Create(NULL, "", WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                            CRect(0, 0, config.cxPicture + 6, config.cyPicture + 24)));
    ExpectRefusedWithNothingLeft();
}

} // namespace
