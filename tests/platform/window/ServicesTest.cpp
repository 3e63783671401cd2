// System metrics, the work area, sounds and message boxes.
#include "tests/platform/window/HeadlessTest.h"
#include "tests/platform/window/TestWindows.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"

#include "platform/window/MessageReport.h"
#include "platform/window/Sound.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/WinApp.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

namespace {

typedef HeadlessBackend::SoundRecord Sound;

class ServicesTest : public HeadlessTest {};

TEST_F(ServicesTest, MetricsAndWorkAreaComeFromTheDesktop) {
    // Three different values, so that a mix-up of width, height and caption shows.
    desktop.SetFrameMetrics(FrameMetrics{4, 5, 21});
    desktop.SetScreen(RECT{0, 0, 800, 600}, RECT{30, 0, 800, 600});
    EXPECT_EQ(4, GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(5, GetSystemMetrics(SM_CYDLGFRAME));
    EXPECT_EQ(21, GetSystemMetrics(SM_CYCAPTION));
    // The whole screen, not the work area, which is 770 wide because it starts at 30.
    EXPECT_EQ(800, GetSystemMetrics(SM_CXSCREEN));
    // An unknown index gives 0, and an unknown action below gives FALSE; neither raises an error.
    EXPECT_EQ(0, GetSystemMetrics(9999));
    RECT work = {};
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(30, work.left);
    EXPECT_EQ(800, work.right);
    EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &work, 0));
}

TEST_F(ServicesTest, SoundsPlayAsynchronouslyWithTheDefaultForMissingFiles) {
    TempDir dir;
    WriteFileBytes(dir / "sound/tick.wav", test_wave::Milliseconds(50));
    ScopedChdir inDir(dir.path());
    // The file was written as sound/tick.wav. The desktop is handed the resolved path, as the
    // record checked below shows.
    EXPECT_TRUE(sndPlaySound("SOUND\\TICK.WAV", SND_ASYNC));
    EXPECT_TRUE(sndPlaySound("SOUND\\MISSING.WAV", SND_ASYNC));
    EXPECT_FALSE(sndPlaySound("SOUND\\MISSING.WAV", SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(sndPlaySound("SOUND\\TICK.WAV", SND_SYNC)); // would block the window
    // A null name asks for silence and counts as a success, with no file looked for.
    EXPECT_TRUE(sndPlaySound(NULL, 0));
    const auto& s = desktop.Sounds();
    // Five calls but four records: not each call reaches the desktop.
    ASSERT_EQ(4u, s.size());
    EXPECT_EQ(Sound::kWave, s[0].kind);
    EXPECT_EQ("sound/tick.wav", s[0].path);
    EXPECT_EQ(Sound::kDefault, s[1].kind);
    EXPECT_EQ(Sound::kStop, s[2].kind); // NODEFAULT: the old sound still stops
    EXPECT_EQ(Sound::kStop, s[3].kind);
}

// CollectNotice is a plain function with no object to write to, so the notices are kept at
// namespace scope. A test that uses them has to clear them first.
std::vector<std::string> g_notices;

void CollectNotice(const std::string& text, const std::string& detail) {
    g_notices.push_back(detail.empty() ? text : text + ": " + detail);
}

// Sets the file's modification time back to `mtime`, as a same-size rewrite
// within one second can leave it.
void SetMtime(const std::string& path, time_t mtime) {
    // The two fields are the access and the modification time, in whole seconds.
    struct utimbuf times = {mtime, mtime};
    ASSERT_EQ(0, ::utime(path.c_str(), &times));
}

TEST_F(ServicesTest, AWaveOutsideTheBoundsPlaysNothingAndIsReportedOnceWithWhy) {
    TempDir dir;
    // The introduction's sound plays on every frame: 3,100 bytes at 1 Hz
    // would take hundreds of megabytes on each of them at the playing rate.
    const std::string path = dir / "sound/slow.wav";
    WriteFileBytes(path, test_wave::Bytes(1, 1, 16, 3100));
    ScopedChdir inDir(dir.path());
    g_notices.clear();
    AfxSetMessageReport(CollectNotice);
    // Each frame is refused again, while the notice is expected only once: the refusal belongs to
    // the call, the report to the file.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(sndPlaySound("SOUND\\SLOW.WAV", SND_ASYNC));
    // The hook is removed before the ASSERT lines, which leave the test at once on failure and
    // would otherwise keep it installed for the tests that follow.
    AfxSetMessageReport(NULL);
    for (const auto& s : desktop.Sounds())
        EXPECT_EQ(Sound::kStop, s.kind) << "a refused wave played, or the default sound did";
    // One stop for each refused call, so a wave that isn't played still ends the sound before it.
    EXPECT_EQ(3u, desktop.Sounds().size());
    ASSERT_EQ(1u, g_notices.size());
    EXPECT_EQ("sound file 'SOUND\\SLOW.WAV' is not played: its sample rate of 1 Hz is outside "
              "4000 to 192000 Hz",
              g_notices[0]);
}

TEST_F(ServicesTest, AWaveIsJudgedOncePerRunUntilTheFileChanges) {
    TempDir dir;
    const std::string path = dir / "sound/tick.wav";
    std::string good = test_wave::Bytes(22050, 1, 16, 2000);
    WriteFileBytes(path, good);
    struct stat st;
    // The time is read before the first play, so that it can be put back after the rewrite.
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    ScopedChdir inDir(dir.path());
    EXPECT_TRUE(sndPlaySound("SOUND\\TICK.WAV", SND_ASYNC));
    // The same size and time, now refused: the verdict kept is used, so the
    // file was not read again.
    std::string bad = good;
    // Sets the sample rate to 1 Hz, below the 4000 Hz that the bounds require, and leaves the
    // length of the data as it is.
    test_wave::PatchLe(&bad, test_wave::kRate, 1, 4);
    // Opening with in as well as out keeps the existing contents, where out alone would cut the
    // file to nothing. Only the first 44 bytes are replaced, so the size stays the same. The
    // temporary stream closes at the end of this statement, so its write can't alter the time set
    // on the next line.
    std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out).write(bad.data(), 44);
    SetMtime(path, st.st_mtime);
    EXPECT_TRUE(sndPlaySound("SOUND\\TICK.WAV", SND_ASYNC));
    // A new time makes it another file.
    SetMtime(path, st.st_mtime + 10);
    // Size and contents are those of the call before; only the time differs, and that is enough
    // for the file to be judged anew.
    EXPECT_FALSE(sndPlaySound("SOUND\\TICK.WAV", SND_ASYNC));
    const auto& s = desktop.Sounds();
    ASSERT_EQ(3u, s.size());
    EXPECT_EQ(Sound::kWave, s[0].kind);
    EXPECT_EQ(Sound::kWave, s[1].kind);
    EXPECT_EQ(Sound::kStop, s[2].kind);
}

TEST_F(ServicesTest, MutedNothingPlaysNotEvenTheDefaultSound) {
    TempDir dir;
    WriteFileBytes(dir / "sound/tick.wav", test_wave::Milliseconds(50));
    ScopedChdir inDir(dir.path());
    // Muting is state of the whole program, not of the fixture, so it has to be switched off again
    // before the test ends.
    AfxMuteSounds(TRUE);
    EXPECT_FALSE(sndPlaySound("SOUND\\TICK.WAV", SND_ASYNC));
    EXPECT_FALSE(sndPlaySound("SOUND\\MISSING.WAV", SND_ASYNC));
    AfxMuteSounds(FALSE);
    // Not even a stop is recorded, unlike for a refused wave or a missing one with SND_NODEFAULT.
    EXPECT_TRUE(desktop.Sounds().empty());
}

TEST_F(ServicesTest, TheDisplayScaleFactorComesFromTheDesktopUnlessTheEnvironmentSays) {
    // Expects BRINO_DISPLAY_SCALE to be unset at the start. Both 1.5 and 2 are exact in binary, so
    // plain equality is enough.
    desktop.SetDisplayScaleFactor(1.5);
    EXPECT_EQ(1.5, GetDisplayScaleFactor());
    ::setenv("BRINO_DISPLAY_SCALE", "2", 1);
    EXPECT_EQ(2.0, GetDisplayScaleFactor());
    ::setenv("BRINO_DISPLAY_SCALE", "two", 1); // not a number: the desktop's
    EXPECT_EQ(1.5, GetDisplayScaleFactor());
    ::unsetenv("BRINO_DISPLAY_SCALE");
}

TEST_F(ServicesTest, MessageBoxesAreCaptionedWithTheExecutableName) {
    // The window keeps a reference to the log, so the log is declared first and destroyed last.
    MessageLog log;
    LogWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100));
    EXPECT_EQ(IDOK, top.MessageBox("Path error in txt file", NULL, MB_OK));
    // The answer stays in force for later boxes: the AfxMessageBox call further down gets IDCANCEL
    // too.
    desktop.SetMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(IDCANCEL, top.MessageBox("text", "Own caption", MB_OKCANCEL));
    ASSERT_EQ(2u, desktop.MessageBoxes().size());
    EXPECT_EQ("Path error in txt file", desktop.MessageBoxes()[0].text);
    EXPECT_EQ("window_tests", desktop.MessageBoxes()[0].caption);
    EXPECT_EQ(MB_OK, desktop.MessageBoxes()[0].type);
    EXPECT_EQ("Own caption", desktop.MessageBoxes()[1].caption);
    {
        // The application's name replaces the executable's only while the object lives. After the
        // block AfxGetAppName gives window_tests again.
        CWinApp app("Named");
        EXPECT_EQ(IDCANCEL, AfxMessageBox("named"));
        EXPECT_EQ("Named", desktop.MessageBoxes()[2].caption);
    }
    EXPECT_STREQ("window_tests", AfxGetAppName());
}

TEST_F(ServicesTest, AnExceptionInAHandlerIsReportedAndTheProgramGoesOn) {
    MessageLog log;
    class Throwing : public LogWnd {
    public:
        using LogWnd::LogWnd;

    protected:
        // Throws before any logging, since LogWnd's own handler is not called.
        void OnTimer(UINT) override { throw std::bad_alloc(); }
    } top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100));
    // The exception has to be caught inside SendMessage. If it came out here, it would end the
    // test before the checks below.
    top.SendMessage(WM_TIMER, 1);
    ASSERT_EQ(1u, desktop.MessageBoxes().size());
    EXPECT_EQ("Out of memory.", desktop.MessageBoxes()[0].text);
    // The window whose handler failed is kept.
    EXPECT_TRUE(IsWindow(top.m_hWnd));
}

} // namespace
