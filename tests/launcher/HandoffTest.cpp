// The hand-off: the whole hand-off with a real change of directory and a real program that reports
// where it ran, Wine and the opener for Windows programs, documents and links, and the message box
// when nothing can start.
#include "tests/launcher/ViewHarness.h"
#include "tests/platform/window/ChildProbe.h"

#include "launcher/Handoff.h"
#include "launcher/HandoffStart.h"
#include "platform/DiscCache.h"
#include "platform/ImageDirectory.h"
#include "tests/support/DiscImages.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// One button of one frame; the hand-off comes at 420 after a click at 300.
class HandoffTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        config.nButtonFrames = 2;
        desktop.SetStartProcesses(true);
    }
    void RunButton(const std::string& program) {
        config.buttons = {TestButton{{0, 0, 9, 9}, {-1, -1, -1, -1}, program}};
        Start();
        Click(300, 5, 5);
        Run();
        ASSERT_EQ(1, host.m_nCloses);
        ASSERT_EQ(420, desktop.Now());
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& b : desktop.MessageBoxes())
            texts.push_back(b.text);
        return texts;
    }
    std::string Canonical(const std::string& p) const { return fs::canonical(p).string(); }

    ScopedEnv out{"BRINO_PROBE_OUT", dir / "probe.txt"};
};

TEST_F(HandoffTest, ChangesIntoTheDirectoryBeforeTheFirstDotAndStartsTheRest) {
    InstallProbe(dir / "tools/v1.2/run.exe");
    RunButton("TOOLS\\V1.2\\RUN.EXE");
    ProbeReport r = WaitForProbe(dir / "probe.txt");
    ASSERT_TRUE(r.bWritten);
    EXPECT_EQ(Canonical(dir / "tools"), r.cwd);
    EXPECT_EQ("V1.2\\RUN.EXE", r.argv0);
    EXPECT_EQ(1, r.argc);
    EXPECT_EQ(Canonical(dir / "tools"), fs::current_path().string());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HandoffTest, ADirectoryThatCannotBeEnteredIsReportedAndTheStartStillTried) {
    // "\SETUP.EXE" names an empty directory; MISSING does not exist. Either
    // way SETUP.EXE starts from the launcher's own directory.
    InstallProbe(dir / "SETUP.EXE");
    for (const char* program : {"\\SETUP.EXE", "MISSING\\SETUP.EXE"}) {
        SCOPED_TRACE(program);
        Restart();
        desktop.SetStartProcesses(true);
        fs::remove(dir / "probe.txt");
        RunButton(program);
        EXPECT_EQ(std::vector<std::string>{"Path error in txt file"}, Boxes());
        ASSERT_EQ(1u, desktop.Processes().size());
        EXPECT_GE(desktop.Processes()[0].time, desktop.MessageBoxes()[0].time);
        ProbeReport r = WaitForProbe(dir / "probe.txt");
        ASSERT_TRUE(r.bWritten);
        EXPECT_EQ(Canonical(dir.path()), r.cwd);
        EXPECT_EQ("SETUP.EXE", r.argv0);
    }
}

TEST_F(HandoffTest, ANameWithoutSplitPointStartsFromTheCurrentDirectory) {
    InstallProbe(dir / "SETUP.EXE");
    RunButton("SETUP.EXE");
    ProbeReport r = WaitForProbe(dir / "probe.txt");
    ASSERT_TRUE(r.bWritten);
    EXPECT_EQ(Canonical(dir.path()), r.cwd);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HandoffTest, AnOverlongFileNameIsRefusedAndNothingStarts) {
    InstallProbe(dir / "INSTALL/SETUP.EXE");
    std::string program = "INSTALL\\" + std::string(1020, 'A') + ".EXE";
    RunButton(program);
    EXPECT_EQ(std::vector<std::string>{"Path error in txt file"}, Boxes());
    EXPECT_TRUE(desktop.Processes().empty());
    EXPECT_EQ(Canonical(dir.path()), fs::current_path().string()) << "no change of directory";
}

// Windows programs, documents and links go to their starters through the
// desktop, which records them: argv, and the directory they start in.
TEST_F(HandoffTest, WindowsProgramsDocumentsAndLinksGoToWineOrTheOpener) {
    TempDir bin;
    WriteExecutable(bin / "wine", "#!/bin/sh\n");
    WriteExecutable(bin / "opener", "#!/bin/sh\n");
    ScopedEnv path("PATH", bin / "wine-is-here-too:" + bin.path());
    ScopedEnv wine("BRINO_WINE", "", true);
    ScopedEnv open("BRINO_OPEN", bin / "opener");
    WriteFileBytes(dir / "demo/play.exe", std::string("MZ"));
    WriteFileBytes(dir / "manual/index.htm", std::string("<html></html>"));
    const struct {
        const char* program;
        std::string with;
        std::string arg;
        std::string cwd;
    } cases[] = {
        {"DEMO\\PLAY.EXE", bin / "wine", Canonical(dir / "demo") + "/play.exe",
         Canonical(dir / "demo")},
        {"MANUAL\\INDEX.HTM", bin / "opener", Canonical(dir / "manual") + "/index.htm",
         Canonical(dir / "manual")},
        {"https://example.org/manual\\index.htm", bin / "opener",
         "https://example.org/manual\\index.htm", Canonical(dir.path())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Restart();
        RunButton(c.program);
        EXPECT_TRUE(Boxes().empty());
        ASSERT_EQ(1u, desktop.Processes().size());
        const auto& p = desktop.Processes()[0];
        EXPECT_EQ(c.with, p.path);
        EXPECT_EQ((std::vector<std::string>{c.with, c.arg}), p.argv);
        EXPECT_EQ(c.cwd, p.cwd);
    }
}

// Nothing can start: one box says why, then the screen closes as always.
// Started for real, so that a start that fails when carried out is said too.
TEST_F(HandoffTest, WhenNothingStartsOneBoxSaysWhyBeforeTheScreenCloses) {
    TempDir bin;
    const std::string junk("\x7f"
                           "ELF junk",
                           8);
    WriteExecutable(bin / "broken-opener", junk);
    ScopedEnv path("PATH", bin.path());
    ScopedEnv wine("BRINO_WINE", "", true);
    ScopedEnv open("BRINO_OPEN", "", true);
    WriteFileBytes(dir / "demo/play.exe", std::string("MZ"));
    WriteFileBytes(dir / "manual/index.htm", std::string("<html></html>"));
    WriteExecutable(dir / "install/broken", junk);
    const struct {
        const char* program;
        const char* open; // BRINO_OPEN, or NULL
        std::vector<std::string> boxes;
    } cases[] = {
        {"INSTALL\\NOTHERE.EXE", NULL, {"Cannot start INSTALL\\NOTHERE.EXE: no such file"}},
        {"DEMO\\PLAY.EXE",
         NULL,
         {"Cannot start DEMO\\PLAY.EXE: Windows programs need Wine, which is not installed"}},
        {"MANUAL\\INDEX.HTM",
         NULL,
         {"Cannot start MANUAL\\INDEX.HTM: no application opens this file"}},
        {"mailto:help@example.org",
         NULL,
         {"Cannot start mailto:help@example.org: no application opens this link"}},
        // The plan is sound but the start fails when carried out.
        {"INSTALL\\BROKEN",
         NULL,
         {"Cannot start INSTALL\\BROKEN: not a program this system can run"}},
        {"MANUAL\\INDEX.HTM",
         "broken-opener",
         {"Cannot start MANUAL\\INDEX.HTM: no application opens this file"}},
        // The directory fails first, then the file from the launcher's own.
        {"MISSING\\INDEX.HTM",
         NULL,
         {"Path error in txt file", "Cannot start MISSING\\INDEX.HTM: no such file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ScopedEnv o("BRINO_OPEN", c.open ? c.open : "", c.open == NULL);
        Restart();
        desktop.SetStartProcesses(true);
        RunButton(c.program);
        EXPECT_EQ(c.boxes, Boxes());
        for (const auto& b : desktop.MessageBoxes())
            EXPECT_EQ(static_cast<UINT>(MB_OK), b.type);
        for (const auto& p : desktop.Processes())
            EXPECT_EQ(-1, p.result) << "nothing started";
    }
}

TEST_F(HandoffTest, ADryRunSaysWhatWouldStartStartsNothingAndCloses) {
    InstallProbe(dir / "tools/run me.exe");
    host.m_session.bDryRun = true;
    ::testing::internal::CaptureStdout();
    RunButton("TOOLS\\RUN ME.EXE");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("would start: program " + Canonical(dir / "tools/run me.exe") + " in " +
                  Canonical(dir / "tools") + "\n",
              out);
    EXPECT_TRUE(desktop.Processes().empty()); // every start would be recorded
    EXPECT_TRUE(Boxes().empty());
}

// The dry run names the kind the plan found; a start that would fail gets
// the real run's reason instead, "cannot start: REASON", with no "Cannot
// start" box (the split's own "Path error in txt file" stays).
TEST_F(HandoffTest, ADryRunNamesDocumentsLinksAndFailures) {
    TempDir bin;
    WriteExecutable(bin / "xdg-open", "#!/bin/sh\n");
    ScopedEnv path("PATH", bin.path());
    ScopedEnv open("BRINO_OPEN", "", true);
    WriteFileBytes(dir / "manual/index.htm", std::string("<html></html>"));
    WriteFileBytes(dir / "install/plain.sh", std::string("#!/bin/sh\n")); // not executable
    WriteExecutable(dir / "install/A\rB\x1b[2K.EXE", "#!/bin/sh\n");
    const struct {
        std::string program;
        std::string out;
        std::vector<std::string> boxes;
    } cases[] = {
        {"MANUAL\\INDEX.HTM",
         "would start: document " + Canonical(dir / "manual") + "/index.htm in " +
             Canonical(dir / "manual") + "\n",
         {}},
        {"mailto:help@example.org", "would start: link mailto:help@example.org in -\n", {}},
        {"INSTALL\\NOTHERE.EXE", "cannot start: no such file\n", {}},
        {"INSTALL\\PLAIN.SH", "cannot start: not allowed to run\n", {}},
        {"INSTALL\\" + std::string(1100, 'A') + ".EXE",
         "cannot start: file name too long\n",
         {"Path error in txt file"}},
        // A path with control characters is printed, never obeyed.
        {"INSTALL\\A\rB\x1b[2K.EXE",
         "would start: program " + Canonical(dir / "install") + "/A\\x0dB\\x1b[2K.EXE in " +
             Canonical(dir / "install") + "\n",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        Restart();
        host.m_session = LaunchSession();
        host.m_session.bDryRun = true;
        ::testing::internal::CaptureStdout();
        RunButton(c.program);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const bool bFailed = host.m_session.bDryRunFailed;
        EXPECT_EQ(c.out, out);
        EXPECT_EQ(c.out.rfind("cannot start", 0) == 0, bFailed);
        EXPECT_TRUE(desktop.Processes().empty());
        EXPECT_EQ(c.boxes, Boxes());
    }
}

} // namespace

namespace {

// From a disc image read in place: the screen loads from the image and
// nothing is written until the hand-off, which unpacks the disc into the
// cache and starts the program from the copy.
class ImageHandoffTest : public HandoffTest {
protected:
    void SetUp() override {
        HandoffTest::SetUp();
        REQUIRE_XORRISO();
        config.buttons = {TestButton{{0, 0, 9, 9}, {-1, -1, -1, -1}, "TOOLS\\RUN.EXE"}};
        WriteLauncherData(dir / "src", config, -1, {});
        InstallProbe(dir / "src/tools/run.exe");
        ASSERT_TRUE(MakeIso(dir / "src", image, "-R -J -V HANDOFF"));
        std::string error;
        ASSERT_TRUE(EnterImageInPlace(image, &error)) << error;
        // No udisksctl: the desktop offers no mount.
        path.reset(new ScopedEnv("PATH", "/nonexistent"));
        // The launcher's own directory holds no data: all of it is the image's.
        fs::create_directories(dir / "empty");
        m_inDir.reset(new ScopedChdir(dir / "empty"));
    }
    void TearDown() override {
        LeaveImageDirectory();
        ForgetCurrentDisc();
        path.reset();
        HandoffTest::TearDown();
    }
    void RunFromImage() {
        ASSERT_TRUE(host.Create(NULL, "", WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                                CRect(0, 0, config.cxPicture + 6, config.cyPicture + 24)));
        EXPECT_FALSE(fs::exists(cache)) << "the cache was written before the click";
        Click(300, 5, 5);
        Run();
        ASSERT_EQ(1, host.m_nCloses);
    }

    std::unique_ptr<ScopedEnv> path;
    const std::string image = dir / "disc.iso";
    const std::string cache = dir / "cache";
};

TEST_F(ImageHandoffTest, TheDiscIsUnpackedOnlyWhenTheProgramStartsAndItStartsFromTheCopy) {
    host.m_session.discCacheDir = cache;
    RunFromImage();
    ProbeReport r = WaitForProbe(dir / "probe.txt");
    ASSERT_TRUE(r.bWritten);
    ASSERT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 1);
    const fs::path copy = *fs::directory_iterator(cache);
    EXPECT_EQ(Canonical(copy / "tools"), r.cwd);
    EXPECT_FALSE(InImageDirectory());
    ASSERT_NE(CurrentDisc(), nullptr);
    EXPECT_EQ(CurrentDisc()->where, DiscFolder::kUnpacked);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ImageHandoffTest, ACacheThatCannotTakeTheCopyIsSaidAndNothingStarts) {
    WriteFileBytes(dir / "not-a-folder", std::string("x"));
    host.m_session.discCacheDir = dir / "not-a-folder/cache";
    RunFromImage();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].rfind("Cannot start TOOLS\\RUN.EXE: cannot make the cache folder ", 0), 0u)
        << Boxes()[0];
    for (const auto& p : desktop.Processes())
        EXPECT_EQ(-1, p.result) << "nothing started";
    EXPECT_TRUE(desktop.Processes().empty());
    EXPECT_FALSE(WaitForProbe(dir / "probe.txt").bWritten);
}

// The progress line along the picture's foot: white for the part done, and
// a screen reader hears that the disc is being unpacked.
TEST_F(HandoffTest, UnpackingShowsAProgressLineAlongThePicturesFoot) {
    desktop.KeepPresentHistory(true);
    Start();
    desktop.ScriptQuit(100);
    Run();
    int cx = 0, cy = 0;
    host.m_pView->GetShownSize(&cx, &cy);
    host.m_pView->ShowUnpacking(0.25);
    const auto& p = desktop.Presents().back();
    auto at = [&p](int x, int y) { return p.pixels[(y + 2) * p.cx + x + 2] & 0xFFFFFF; };
    for (int y = cy - 4; y < cy; ++y) {
        EXPECT_EQ(0xFFFFFFu, at(0, y));
        EXPECT_EQ(0xFFFFFFu, at(cx / 4 - 1, y));
        EXPECT_EQ(0x000000u, at(cx / 4 + 1, y));
        EXPECT_EQ(0x000000u, at(cx - 1, y));
    }
    EXPECT_NE(0xFFFFFFu, at(0, cy - 5)); // the picture above stays
    host.m_pView->ShowUnpacking(1.0);
    EXPECT_EQ(0xFFFFFFu, [&] {
        const auto& q = desktop.Presents().back();
        return q.pixels[(cy - 1 + 2) * q.cx + cx - 1 + 2] & 0xFFFFFF;
    }());
    ASSERT_EQ(desktop.Announcements().size(), 1u);
    EXPECT_EQ(desktop.Announcements()[0].text, "Unpacking the disc");
}

} // namespace
