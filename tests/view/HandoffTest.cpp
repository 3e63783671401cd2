// The hand-off: the split of the program path, and the whole hand-off with a
// real change of directory and a real program that reports where it ran.
#include "tests/view/ViewHarness.h"
#include "tests/window/ChildProbe.h"

#include "launcher/Handoff.h"
#include "launcher/HandoffStart.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Checks the hand-off in two layers. Plain tests call LengthToDot and SplitProgramPath directly
// with literal paths and full-length buffers. The HandoffTest fixture then clicks a single
// configured button and lets the launcher run until it closes. In these tests the process itself
// changes directory and the started probe writes its working directory and arguments to a file, so
// a result is read from the message boxes, the recorded processes, the current directory and that
// report.
TEST(LengthToDotTest, FindsTheFirstDotOrTheEnd) {
    EXPECT_EQ(13, LengthToDot("INSTALL\\SETUP.EXE"));
    EXPECT_EQ(8, LengthToDot("TOOLS\\V1.2\\RUN.EXE"));
    EXPECT_EQ(9, LengthToDot("DEMO\\PLAY"));
    EXPECT_EQ(0, LengthToDot(""));
}

TEST(SplitProgramPathTest, SplitsAtTheLastBackslashBeforeTheFirstDot) {
    const struct {
        const char* program;
        bool bHasDir;
        const char* dir;
        const char* file;
    } cases[] = {
        {"INSTALL\\SETUP.EXE", true, "INSTALL", "SETUP.EXE"},
        {"D:\\GAMES\\RACE\\RACE.EXE", true, "D:\\GAMES\\RACE", "RACE.EXE"},
        {"TOOLS\\V1.2\\RUN.EXE", true, "TOOLS", "V1.2\\RUN.EXE"},
        {"DEMO\\PLAY", true, "DEMO", "PLAY"},
        {"\\SETUP.EXE", true, "", "SETUP.EXE"},
        // No split point: no change of directory, the whole path as the name.
        {"SETUP.EXE", false, "", "SETUP.EXE"},
        {"install/setup.exe", false, "", "install/setup.exe"},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Both buffers start with text, so a case that expects an empty directory passes only if
        // the split writes the empty string itself.
        char szDir[kHandoffDirSize] = "junk";
        char szFile[kHandoffFileSize] = "junk";
        // Starts as the opposite of the expected answer, so a split that leaves the flag unwritten
        // fails in either case.
        BOOL bHasDir = !c.bHasDir;
        ASSERT_TRUE(SplitProgramPath(c.program, szDir, szFile, &bHasDir));
        EXPECT_EQ(c.bHasDir, bHasDir != FALSE);
        EXPECT_STREQ(c.dir, szDir);
        EXPECT_STREQ(c.file, szFile);
    }
}

TEST(SplitProgramPathTest, RefusesAFileNameTooLongForItsBuffer) {
    char szDir[kHandoffDirSize];
    char szFile[kHandoffFileSize];
    BOOL bHasDir;
    // 1019 letters and ".EXE" make 1023 characters, which with the terminating zero take 1024
    // bytes. One more letter below must be refused.
    std::string fits = "DIR\\" + std::string(1019, 'A') + ".EXE"; // 1023 characters
    EXPECT_TRUE(SplitProgramPath(fits.c_str(), szDir, szFile, &bHasDir));
    EXPECT_EQ(1023u, std::strlen(szFile));
    std::string tooLong = "DIR\\" + std::string(1020, 'A') + ".EXE";
    EXPECT_FALSE(SplitProgramPath(tooLong.c_str(), szDir, szFile, &bHasDir));
    // Skipping the four characters of "DIR\" leaves a path without a split point. The whole path
    // is then the file name, and the same limit holds for it.
    EXPECT_FALSE(SplitProgramPath(tooLong.c_str() + 4, szDir, szFile, &bHasDir));
}

// Sets BRINO_PROBE_OUT for the probe program.
class ProbeOut {
public:
    // The environment belongs to the whole process, so the variable is removed again in the
    // destructor and does not reach later tests.
    explicit ProbeOut(const std::string& path) { ::setenv("BRINO_PROBE_OUT", path.c_str(), 1); }
    ~ProbeOut() { ::unsetenv("BRINO_PROBE_OUT"); }
};

// One button of one frame; the hand-off comes at 420 after a click at 300.
class HandoffTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        config.nButtonFrames = 2;
        desktop.SetStartProcesses(true);
    }
    // The click at (5, 5) lies inside the button's first area, 0,0 to 9,9. The two assertions hold
    // for every caller: the screen closes once, at 420, whether or not a program could be started.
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
    // Resolves symbolic links, so that a temporary directory reached through one still compares
    // equal to what the probe reports. The path must exist, or canonical throws.
    std::string Canonical(const std::string& p) const { return fs::canonical(p).string(); }

    // Built after the base fixture, which supplies dir, and before SetUp runs, so the variable is
    // set before a button can start anything.
    ProbeOut out{dir / "probe.txt"};
};

// The probe is installed in lower case and the button names it in upper case with backslashes, so
// the file must be found regardless of case. argv[0] still keeps the button's spelling. The
// directory is "tools" and not "tools/v1.2", because the first dot is the one in "V1.2".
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
        // Removes the first program's report, which WaitForProbe could otherwise take for the
        // second one's.
        fs::remove(dir / "probe.txt");
        RunButton(program);
        EXPECT_EQ(std::vector<std::string>{"Path error in txt file"}, Boxes());
        ASSERT_EQ(1u, desktop.Processes().size());
        // The message comes before the start or at the same moment, never after it.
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

// INSTALL exists and can be entered, so an unchanged current directory shows that the length is
// refused before the directory is changed.
TEST_F(HandoffTest, AnOverlongFileNameIsRefusedAndNothingStarts) {
    InstallProbe(dir / "INSTALL/SETUP.EXE");
    std::string program = "INSTALL\\" + std::string(1020, 'A') + ".EXE";
    RunButton(program);
    EXPECT_EQ(std::vector<std::string>{"Path error in txt file"}, Boxes());
    EXPECT_TRUE(desktop.Processes().empty());
    EXPECT_EQ(Canonical(dir.path()), fs::current_path().string()) << "no change of directory";
}

// The directory exists but the program does not: the change of directory succeeds and remains in
// effect, and the failed start shows no message box.
TEST_F(HandoffTest, AProgramThatCannotStartClosesTheScreenSilently) {
    fs::create_directories(dir / "INSTALL");
    RunButton("INSTALL\\NOTHERE.EXE");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(desktop.Processes().empty());
    EXPECT_EQ(Canonical(dir / "INSTALL"), fs::current_path().string());
}

TEST_F(HandoffTest, ADryRunSaysWhatWouldStartStartsNothingAndCloses) {
    InstallProbe(dir / "tools/run me.exe");
    SetHandoffDryRun(TRUE);
    ::testing::internal::CaptureStdout();
    RunButton("TOOLS\\RUN ME.EXE");
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The setting outlasts the run, so it is switched off before the checks and does not carry
    // over into later tests.
    SetHandoffDryRun(FALSE);
    // The expected text has the names as they are on disk, in lower case, with the space in the
    // file name left unquoted.
    EXPECT_EQ("would start: program " + Canonical(dir / "tools/run me.exe") + " in " +
                  Canonical(dir / "tools") + "\n",
              out);
    EXPECT_TRUE(desktop.Processes().empty()); // every start would be recorded
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
