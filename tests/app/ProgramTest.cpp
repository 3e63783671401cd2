// The whole program on the headless desktop: theApp's run over real data
// and the framework's entry with its exit status.
#include "tests/app/ProgramFixture.h"
#include "tests/platform/window/ChildProbe.h"

#include "app/BRINO.h"
#include "platform/window/MessageReport.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using ProgramTest = ProgramFixture;

TEST_F(ProgramTest, ARunEndsAfterTheHandOffWhileTheProgramRunsOn) {
    WriteLauncherData(dir.path(), config);
    InstallProbe(dir / "INSTALL/SETUP.EXE");
    ::setenv("BRINO_PROBE_OUT", (dir / "probe.txt").c_str(), 1);
    // The probe can only write its report if the headless desktop really starts the process.
    desktop.SetStartProcesses(true);
    ScopedChdir inDir(dir.path());
    // Intro: 0 and 60; Waiting at 140; click at 200: slots 2 to 4, the
    // hand-off at 380.
    desktop.ScriptClick(200, 2 + 5, 2 + 5);

    // FALSE is the expected result of a good run: the test calls no Run, so the screens and the
    // hand-off happen before this returns. In MFC, FALSE means that no main message loop follows.
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(0, theApp.ExitInstance());
    // Three slots of 60 after the click: 200 + 3 * 60 = 380.
    EXPECT_EQ(380, desktop.Now());
    EXPECT_TRUE(desktop.FirstWindow()->bDestroyed);
    EXPECT_EQ(0, desktop.AutoCloses());
    ProbeReport r = WaitForProbe(dir / "probe.txt");
    ::unsetenv("BRINO_PROBE_OUT");
    ASSERT_TRUE(r.bWritten);
    // INSTALL\SETUP.EXE is split: the directory becomes the child's working directory, the bare
    // name its argv[0]. canonical resolves links in the temporary path, which would otherwise
    // spoil the comparison.
    EXPECT_EQ(fs::canonical(dir / "INSTALL").string(), r.cwd);
    EXPECT_EQ("SETUP.EXE", r.argv0);
}

TEST_F(ProgramTest, TheFrameworkEntryEndsWithStatusZeroAfterAClose) {
    WriteLauncherData(dir.path(), config);
    InstallProbe(dir / "INSTALL/SETUP.EXE");
    ScopedChdir inDir(dir.path());
    desktop.ScriptClose(1000);
    EXPECT_EQ(0, AfxWinMain());
    EXPECT_EQ(1000, desktop.Now());
    EXPECT_TRUE(desktop.Processes().empty());
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

std::string g_reported; // what the reporter below was last told

void Remember(const std::string& text, const std::string& detail) {
    g_reported = text + ": " + detail;
}

TEST_F(ProgramTest, TheFrameworkEntryEndsWithStatusOneWithoutTheConfiguration) {
    // No data is written first, so the directory has no FILES\BRINO.INI.
    ScopedChdir inDir(dir.path());
    AfxSetMessageReport(Remember);
    EXPECT_EQ(1, AfxWinMain());
    // Reset before the first ASSERT, which may leave the test early and would keep the reporter
    // installed for later tests.
    AfxSetMessageReport(NULL);
    ASSERT_EQ(1u, desktop.MessageBoxes().size());
    EXPECT_EQ("Error in init.txt", desktop.MessageBoxes()[0].text);
    EXPECT_TRUE(desktop.Windows().empty());
    // Which file, and where it was looked for.
    EXPECT_EQ("Error in init.txt: FILES\\BRINO.INI not found in " + fs::current_path().string(),
              g_reported);
}

TEST_F(ProgramTest, TheExitStatusIsOneAfterAnyErrorBoxAndZeroOtherwise) {
    const struct {
        const char* what;
        const char* program; // the button's program line
        int nPakEntries;     // -1: all
        int status;
        const char* box; // the one box shown, or NULL
    } cases[] = {
        {"started", "INSTALL\\SETUP.EXE", -1, 0, NULL},
        {"missing pak entry, closed by Escape", "INSTALL\\SETUP.EXE", 1, 1, "Error when load pak"},
        {"nothing to start", "INSTALL\\NOTHERE.EXE", -1, 1, "Cannot start"},
        {"directory cannot be entered", "NODIR\\SETUP.EXE", -1, 1, "Path error in txt file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh desktop, so clock, script and boxes start anew, and SetUp
        // restores the program line. The temporary directory stays the same and its files are
        // written over.
        TearDown();
        desktop = HeadlessBackend();
        SetUp();
        config.buttons[0].szProgram = c.program;
        WriteLauncherData(dir.path(), config, c.nPakEntries);
        InstallProbe(dir / "INSTALL/SETUP.EXE");
        ScopedChdir inDir(dir.path());
        desktop.ScriptClick(200, 2 + 5, 2 + 5);
        desktop.ScriptKey(300, VK_ESCAPE);
        // A fallback that lets a stuck run return; the time check below then fails it.
        desktop.ScriptClose(5000);
        EXPECT_EQ(c.status, AfxWinMain());
        // Also guards the [0] below against an empty list.
        ASSERT_EQ(c.box != NULL, !desktop.MessageBoxes().empty());
        if (c.box != NULL) {
            // rfind from position 0 can match only at the start, so this tests a prefix and allows
            // details after it.
            EXPECT_EQ(0u, desktop.MessageBoxes()[0].text.rfind(c.box, 0))
                << desktop.MessageBoxes()[0].text;
        }
        EXPECT_LT(desktop.Now(), 5000) << "ended by the script's close";
    }
}

} // namespace
