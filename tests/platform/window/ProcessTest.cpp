// Directory changes and program starts, with real processes.
#include "tests/platform/window/ChildProbe.h"
#include "tests/platform/window/HeadlessTest.h"
#include "tests/support/TestFiles.h"

#include "platform/CurrentDirectory.h"
#include "platform/window/Process.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the test's duration.
class ScopedEnv {
public:
    // Puts the variable back on destruction, so a test can change PATH or the probe's output path
    // without affecting the tests that run after it.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        // The pointer from getenv refers to the environment's own storage, which setenv may
        // change, so the old value is copied into m_old before the new one is set.
        const char* old = std::getenv(name);
        // Tells a variable that was unset from one set to an empty string: the first is removed
        // again at the end, the second gets its empty value back.
        m_bHad = old != nullptr;
        if (m_bHad)
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_bHad)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The tests pass string
    // literals.
    const char* m_name;
    bool m_bHad;
    std::string m_old;
};

class ProcessTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // From here on a spawn really starts a program instead of only being recorded. The last
        // test of this fixture switches it off again.
        desktop.SetStartProcesses(true);
    }
    // Resolves symbolic links, so that a temporary directory reached through a link compares equal
    // to the path a process reports as its current directory. The path must exist, or
    // fs::canonical throws.
    std::string Canonical(const std::string& p) { return fs::canonical(p).string(); }

    // As a fixture member it outlives the locals of a test body, so the directory is still there
    // when a ScopedChdir or ScopedEnv declared in the test is destroyed.
    TempDir dir;
};

TEST_F(ProcessTest, ChdirResolvesDosPathsAndFailsOnEmptyOrMissingNames) {
    fs::create_directories(dir / "install/bin");
    ScopedChdir inDir(dir.path());
    // The directory on disk is install/bin, so both the letter case and the backslash have to be
    // resolved.
    EXPECT_EQ(0, _chdir("INSTALL\\BIN"));
    EXPECT_EQ(Canonical(dir / "install/bin"), fs::current_path().string());
    EXPECT_EQ(-1, _chdir(""));
    EXPECT_EQ(-1, _chdir("NOWHERE"));
    // A failed change must leave the current directory where the last successful one put it.
    EXPECT_EQ(Canonical(dir / "install/bin"), fs::current_path().string());
}

TEST_F(ProcessTest, ANameWithAPathPartStartsRelativeToTheCurrentDirectory) {
    InstallProbe(dir / "tools/v1.2/run.exe");
    ScopedEnv out("BRINO_PROBE_OUT", dir / "probe.txt");
    ScopedChdir inTools(dir / "tools");
    // The first name is the file to start and the second becomes argv[0]; NULL ends the list.
    // _P_NOWAIT returns without waiting for the program, hence the wait for its report below.
    intptr_t id = _spawnlp(_P_NOWAIT, "V1.2\\RUN.EXE", "V1.2\\RUN.EXE", NULL);
    ASSERT_GT(id, 0);
    ProbeReport r = WaitForProbe(dir / "probe.txt");
    ASSERT_TRUE(r.bWritten);
    EXPECT_EQ(Canonical(dir / "tools"), r.cwd);
    // argv[0] arrives as the caller wrote it, although the file that was started is v1.2/run.exe
    // on disk.
    EXPECT_EQ("V1.2\\RUN.EXE", r.argv0);
    EXPECT_EQ(1, r.argc);
    ASSERT_EQ(1u, desktop.Processes().size());
    EXPECT_EQ(Canonical(dir / "tools"), desktop.Processes()[0].cwd);
}

TEST_F(ProcessTest, ABareNameIsLookedForInTheCurrentDirectoryBeforePath) {
    InstallProbe(dir / "here/PROG");
    // On PATH, a program of the same name that writes something else.
    WriteFileBytes(dir / "path/PROG", "#!/bin/sh\necho path > \"$BRINO_PROBE_OUT\"\n");
    // Without execute permission this copy could not be started, and running the local one would
    // prove nothing about the order of the search.
    fs::permissions(dir / "path/PROG", fs::perms::owner_all);
    ScopedEnv out("BRINO_PROBE_OUT", dir / "probe.txt");
    ScopedEnv path("PATH", dir / "path");
    {
        ScopedChdir inHere(dir / "here");
        ASSERT_GT(_spawnlp(_P_NOWAIT, "PROG", "PROG", NULL), 0);
        ProbeReport r = WaitForProbe(dir / "probe.txt");
        ASSERT_TRUE(r.bWritten);
        EXPECT_EQ(Canonical(dir / "here"), r.cwd);
    }
    // Not in the current directory: found along PATH.
    InstallProbe(dir / "path/PROG");
    // The report of the first start has to go, or the wait below could be satisfied by it instead
    // of by the second start.
    fs::remove(dir / "probe.txt");
    ScopedChdir inRoot(dir.path());
    ASSERT_GT(_spawnlp(_P_NOWAIT, "PROG", "PROG", NULL), 0);
    ProbeReport r = WaitForProbe(dir / "probe.txt");
    ASSERT_TRUE(r.bWritten);
    // A program found along PATH still runs in the caller's current directory, not in the
    // directory that holds it.
    EXPECT_EQ(Canonical(dir.path()), r.cwd);
    EXPECT_EQ("PROG", r.argv0);
}

TEST_F(ProcessTest, ProgramsThatCannotStartFailWithErrno) {
    WriteFileBytes(dir / "plain.txt", "not a program");
    fs::create_directories(dir / "sub");
    // PATH points at a directory that was never created, so a name can't be found by chance on the
    // machine's real PATH.
    ScopedEnv path("PATH", dir / "nothing-here");
    ScopedChdir inDir(dir.path());
    // PLAIN.TXT and SUB match an existing file and directory in another case and give EACCES,
    // where names that match nothing give ENOENT. The same PLAIN.TXT under _P_WAIT gives EINVAL,
    // so the mode is refused ahead of the file.
    const struct {
        int mode;
        const char* name;
        int err;
    } cases[] = {
        {_P_NOWAIT, "MISSING.EXE", ENOENT},
        {_P_NOWAIT, "SUB\\MISSING.EXE", ENOENT},
        {_P_NOWAIT, "PLAIN.TXT", EACCES},
        {_P_NOWAIT, "SUB", EACCES},
        {_P_NOWAIT, "", ENOENT},
        {_P_WAIT, "PLAIN.TXT", EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a code left by the previous row can't pass for this one.
        errno = 0;
        EXPECT_EQ(-1, _spawnlp(c.mode, c.name, c.name, NULL));
        EXPECT_EQ(c.err, errno);
    }
    EXPECT_TRUE(desktop.Processes().empty());
}

TEST_F(ProcessTest, AStartedProgramLeavesNoChildBehind) {
    InstallProbe(dir / "PROG");
    ScopedEnv out("BRINO_PROBE_OUT", dir / "probe.txt");
    ScopedChdir inDir(dir.path());
    ASSERT_GT(_spawnlp(_P_NOWAIT, "PROG", "PROG", NULL), 0);
    // The report shows that the program has run, so the check for children below doesn't come
    // before the start.
    ASSERT_TRUE(WaitForProbe(dir / "probe.txt").bWritten);
    // The program is not this process's child: nothing to reap, no zombie.
    errno = 0;
    // With WNOHANG, waitpid returns 0 while a child is still running and -1 with ECHILD only when
    // there is no child at all, so a running child would fail this check as well as a zombie.
    EXPECT_EQ(-1, ::waitpid(-1, nullptr, WNOHANG));
    EXPECT_EQ(ECHILD, errno);
}

TEST_F(ProcessTest, HeadlessRecordsWithoutStartingUnlessAsked) {
    InstallProbe(dir / "PROG");
    desktop.SetStartProcesses(false);
    ScopedEnv out("BRINO_PROBE_OUT", dir / "probe.txt");
    ScopedChdir inDir(dir.path());
    // The result is positive as for a real start, so the caller goes on as if the program were
    // running.
    EXPECT_GT(_spawnlp(_P_NOWAIT, "PROG", "PROG", "extra", NULL), 0);
    ASSERT_EQ(1u, desktop.Processes().size());
    // PROG was passed twice but is recorded once: the file to start is not part of argv.
    EXPECT_EQ((std::vector<std::string>{"PROG", "extra"}), desktop.Processes()[0].argv);
    EXPECT_FALSE(FileExists(dir / "probe.txt"));
}

} // namespace
