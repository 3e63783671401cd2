// Program paths that try to run something else: the hand-off starts
// exactly the file that the path names, with no shell in between, or
// nothing at all. Runs the whole program on the headless desktop.
#include "tests/launcher/LauncherData.h"
#include "tests/platform/window/ChildProbe.h"
#include "tests/platform/window/HeadlessTest.h"
#include "tests/support/TestFiles.h"

#include "app/BRINO.h"
#include "launcher/MyView.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Shell code that would leave a file behind if anything ran it.
const char* const kShellName = "a;b $(touch PWNED1) `touch PWNED2` 'q' \"d\" | touch PWNED3 &.EXE";

class HostileProgramTest : public HeadlessTest {
protected:
    // One button of one frame; clicked once the introduction is over.
    void Run(const std::string& program) { RunOn(desktop, program); }
    void RunOn(HeadlessBackend& on, const std::string& program) {
        AfxSetBackend(&on);
        WindowManager::Get().Reset();
        TestConfig config;
        config.nIntroFrames = 1;
        config.nButtonFrames = 1;
        config.buttons = {TestButton{{0, 0, 9, 9}, {-1, -1, -1, -1}, program}};
        WriteLauncherData(dir.path(), config);
        on.ScriptClick(100, 2 + 5, 2 + 5);
        ScopedChdir inDir(dir.path());
        const int status = AfxWinMain();
        EXPECT_EQ(TextsOf(on).empty() ? 0 : 1, status); // 1 after any box
    }
    std::vector<std::string> Texts() const { return TextsOf(desktop); }
    static std::vector<std::string> TextsOf(const HeadlessBackend& on) {
        std::vector<std::string> texts;
        for (const auto& b : on.MessageBoxes())
            texts.push_back(b.text);
        return texts;
    }
    bool AnythingPwned() const {
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("PWNED", 0) == 0)
                return true;
        return false;
    }

    TempDir dir;
};

TEST_F(HostileProgramTest, ShellCharactersNameAFileAndRunNothingElse) {
    InstallProbe(dir / (std::string("INSTALL/") + kShellName));
    ::setenv("BRINO_PROBE_OUT", (dir / "probe.txt").c_str(), 1);
    desktop.SetStartProcesses(true);
    Run(std::string("INSTALL\\") + kShellName);
    ProbeReport r = WaitForProbe(dir / "probe.txt");
    ::unsetenv("BRINO_PROBE_OUT");
    ASSERT_TRUE(r.bWritten);
    EXPECT_EQ(kShellName, r.argv0);
    EXPECT_EQ(1, r.argc);
    EXPECT_EQ(fs::canonical(dir / "INSTALL").string(), r.cwd);
    EXPECT_FALSE(AnythingPwned());
    EXPECT_TRUE(Texts().empty());
}

TEST_F(HostileProgramTest, ShellCharactersNamingNoFileStartNothing) {
    fs::create_directories(dir / "INSTALL");
    desktop.SetStartProcesses(true);
    Run("INSTALL\\SETUP; touch PWNED1 && $(touch PWNED2)");
    EXPECT_TRUE(desktop.Processes().empty());
    EXPECT_FALSE(AnythingPwned());
    EXPECT_EQ(std::vector<std::string>{"Cannot start INSTALL\\SETUP; touch PWNED1 && "
                                       "$(touch PWNED2): no such file"},
              Texts());
}

// Dots and backslashes: the path is split at the last backslash before its
// first dot; what is left names the file, relative to the directory the
// split gives (or to the launcher's own when there is none).
TEST_F(HostileProgramTest, DotsAndBackslashesStartOnlyTheFileTheyName) {
    InstallProbe(dir / "A.B/C.D/E.EXE");
    InstallProbe(dir / "INSTALL/SETUP.EXE");
    const struct {
        const char* program;
        const char* path;  // as started, relative to cwd; empty: nothing starts
        const char* cwd;   // relative to the data directory
        const char* argv0; // the file-name part of the split
        std::vector<std::string> boxes;
    } cases[] = {
        {"A.B\\C.D\\E.EXE", "A.B/C.D/E.EXE", ".", "A.B\\C.D\\E.EXE", {}},
        {"INSTALL\\..\\INSTALL\\SETUP.EXE",
         "../INSTALL/SETUP.EXE",
         "INSTALL",
         "..\\INSTALL\\SETUP.EXE",
         {}},
        {"..\\..\\..\\..\\..\\NOPE.EXE",
         "",
         "",
         "",
         {"Cannot start ..\\..\\..\\..\\..\\NOPE.EXE: no such file"}},
        {"NOPE\\..\\INSTALL\\SETUP.EXE",
         "",
         "",
         "",
         {"Path error in txt file", "Cannot start NOPE\\..\\INSTALL\\SETUP.EXE: no such file"}},
        {"INSTALL\\.\\.\\.",
         "",
         "",
         "",
         {"Cannot start INSTALL\\.\\.\\.: a directory, not a file"}},
        {"INSTALL\\\\\\\\", "", "", "", {"Cannot start INSTALL\\\\\\\\: no such file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        HeadlessBackend run;
        RunOn(run, c.program);
        AfxSetBackend(&desktop);
        EXPECT_EQ(c.boxes, TextsOf(run));
        if (*c.path == '\0') {
            EXPECT_TRUE(run.Processes().empty());
            continue;
        }
        ASSERT_EQ(1u, run.Processes().size());
        EXPECT_EQ(c.path, run.Processes()[0].path);
        EXPECT_EQ(std::vector<std::string>{c.argv0}, run.Processes()[0].argv);
        EXPECT_EQ(fs::canonical(dir / c.cwd).string(), run.Processes()[0].cwd);
    }
}

} // namespace
