// The whole program, in process on the headless desktop, along its normal
// path and its failure paths: a run to the hand-off, a close during the
// introduction, a pak file that cannot be read, a configuration file that
// cannot be read. Each run must end with its documented messages and exit
// status and leave no memory block, GDI object or open file behind.
//
// The same binary runs under valgrind memcheck as a test of its own (see
// CMakeLists.txt), so these paths are also checked for leaks and invalid
// accesses there; the allocation walk at the end fails every allocation of
// a whole run, one at a time, under both.
#include "tests/app/ProgramFixture.h"
#include "tests/launcher/LauncherData.h"
#include "tests/platform/window/ChildProbe.h"
#include "tests/platform/window/HeadlessTest.h"
#include "tests/support/FailingNew.h"
#include "tests/support/ObeyFilePermissions.h"
#include "tests/support/TestFiles.h"

#include "app/BRINO.h"
#include "launcher/MyView.h"
#include "platform/FaultInjection.h"
#include "platform/File.h"
#include "platform/GlobalMemory.h"
#include "platform/gdi/GdiObject.h"

#include <filesystem>
#include <functional>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Texts(const HeadlessBackend& desktop) {
    std::vector<std::string> texts;
    for (const auto& b : desktop.MessageBoxes())
        texts.push_back(b.text);
    return texts;
}

// The program fixture's data, written before each test.
class AppRunTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        WriteLauncherData(dir.path(), config);
        InstallProbe(dir / "INSTALL/SETUP.EXE");
        m_blocks = GlobalBlockCount();
        m_gdiObjects = GdiObjectCount();
    }
    void TearDown() override {
        EXPECT_EQ(m_blocks, GlobalBlockCount());
        EXPECT_EQ(m_gdiObjects, GdiObjectCount());
        EXPECT_EQ(0, CFile::OpenCount());
        HeadlessTest::TearDown();
    }
    // The program's entry in the data directory; its exit status.
    int RunProgram() {
        ScopedChdir inDir(dir.path());
        return AfxWinMain();
    }
    // The same on a desktop of its own, for runs repeated in one test, with
    // the nFailAt-th fallible operation of the program failing (0: none).
    // Out of memory escaping the framework ends the program with status 1,
    // as main() does.
    int RunProgramOn(HeadlessBackend& other, long nFailAt = 0, bool* pbTriggered = nullptr) {
        AfxSetBackend(&other);
        WindowManager::Get().Reset();
        int status = 0;
        {
            ScopedChdir inDir(dir.path());
            fault::FailNth(nFailAt);
            try {
                failing_new::Scope failing;
                status = AfxWinMain();
            } catch (const std::bad_alloc&) {
                status = 1;
            }
            if (pbTriggered != nullptr)
                *pbTriggered = fault::Triggered();
            fault::FailNth(0);
        }
        AfxSetBackend(&desktop);
        WindowManager::Get().Reset();
        return status;
    }

    long m_blocks = 0;
    long m_gdiObjects = 0;
};

TEST_F(AppRunTest, ARunToTheHandOffStartsTheProgramAndLeavesNothingBehind) {
    desktop.ScriptClick(200, 2 + 5, 2 + 5); // slots 2 to 4 from 200, hand-off at 380
    EXPECT_EQ(0, RunProgram());
    EXPECT_EQ(380, desktop.Now());
    ASSERT_EQ(1u, desktop.Processes().size());
    EXPECT_EQ(fs::canonical(dir / "INSTALL").string(), desktop.Processes()[0].cwd);
    EXPECT_EQ("SETUP.EXE", desktop.Processes()[0].path);
    EXPECT_EQ(std::vector<std::string>{"SETUP.EXE"}, desktop.Processes()[0].argv);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(AppRunTest, ACloseDuringTheIntroductionStartsNothing) {
    desktop.ScriptClose(30);
    EXPECT_EQ(0, RunProgram());
    EXPECT_EQ(30, desktop.Now());
    EXPECT_TRUE(desktop.Processes().empty());
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// The pak file gone, cut short of its entries or inside one, or a directory
// in its place: "Error when load pak", the frame stays without a view until
// the user closes it, nothing is started.
TEST_F(AppRunTest, APakFileThatCannotBeReadShowsErrorWhenLoadPak) {
    const std::string pak = dir / "FILES/SCREEN.PAK";
    const std::string whole = ReadFileBytes(pak);
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"missing", [&] { fs::remove(pak); }},
        {"cut after the directory", [&] { WriteFileBytes(pak, whole.substr(0, 24)); }},
        {"cut inside the last entry",
         [&] { WriteFileBytes(pak, whole.substr(0, whole.size() - 9)); }},
        {"a directory in its place",
         [&] {
             fs::remove(pak);
             fs::create_directories(pak);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(pak);
        WriteFileBytes(pak, whole);
        c.damage();
        HeadlessBackend run;
        run.ScriptClose(500);
        EXPECT_EQ(1, RunProgramOn(run)); // after an error box
        EXPECT_EQ(500, run.Now());
        EXPECT_EQ(std::vector<std::string>{"Error when load pak"}, Texts(run));
        EXPECT_TRUE(run.Processes().empty());
        EXPECT_EQ(m_blocks, GlobalBlockCount());
        EXPECT_EQ(m_gdiObjects, GdiObjectCount());
        EXPECT_EQ(0, CFile::OpenCount());
    }
}

// Without its configuration the program cannot size its window: it says so
// and ends with status 1, before any window exists.
TEST_F(AppRunTest, AnUnreadableConfigurationShowsErrorInInitTxtAndEndsWithOne) {
    const std::string ini = dir / "FILES/BRINO.INI";
    fs::remove(ini);
    fs::create_directories(ini);
    EXPECT_EQ(1, RunProgram());
    EXPECT_EQ(std::vector<std::string>{"Error in init.txt"}, Texts(desktop));
    EXPECT_TRUE(desktop.Windows().empty());
    EXPECT_TRUE(desktop.Processes().empty());
}

TEST_F(AppRunTest, FilesWithoutReadPermissionGiveTheirMessages) {
    const ObeyFilePermissions obey;
    ASSERT_TRUE(obey.Active()) << "root's file-override capabilities could not be dropped";
    const std::string pak = dir / "FILES/SCREEN.PAK";
    ASSERT_EQ(0, ::chmod(pak.c_str(), 0));
    HeadlessBackend run;
    run.ScriptClose(500);
    EXPECT_EQ(1, RunProgramOn(run)); // after an error box
    EXPECT_EQ(std::vector<std::string>{"Error when load pak"}, Texts(run));

    const std::string ini = dir / "FILES/BRINO.INI";
    ASSERT_EQ(0, ::chmod(ini.c_str(), 0));
    EXPECT_EQ(1, RunProgram());
    EXPECT_EQ(std::vector<std::string>{"Error in init.txt"}, Texts(desktop));
    EXPECT_TRUE(desktop.Windows().empty());
}

// Every fallible operation of a whole run (memory blocks and their locks,
// GDI objects, operator new) fails in turn. The run may end early with its
// message or go on without that picture; it never crashes, and nothing is
// left behind.
TEST_F(AppRunTest, EveryAllocationFailureOfAWholeRunReleasesEverything) {
    int failures = 0;
    for (long k = 1;; ++k) {
        SCOPED_TRACE(k);
        HeadlessBackend run;
        run.ScriptClick(200, 2 + 5, 2 + 5);
        bool triggered = false;
        const int status = RunProgramOn(run, k, &triggered);
        ASSERT_EQ(m_blocks, GlobalBlockCount());
        ASSERT_EQ(m_gdiObjects, GdiObjectCount());
        ASSERT_EQ(0, CFile::OpenCount());
        if (!triggered) {
            EXPECT_EQ(0, status);
            EXPECT_EQ(1u, run.Processes().size());
            break;
        }
        ++failures;
    }
    // Five frames of blocks, locks, sections and palettes at the least.
    EXPECT_GT(failures, 50);
}

} // namespace
