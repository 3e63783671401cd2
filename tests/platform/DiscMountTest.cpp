// Mounting through udisks, with a stand-in udisksctl on PATH: the mount
// used when it is made (or already there) and holds the disc; nothing, and
// no device left behind, when the service refuses, fails or hangs.
#include "platform/DiscMount.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Puts a scripted udisksctl first on PATH. A test writes the script with FakeUdisksctl, runs the
// mounting code through Mount(), then reads the logged command lines with Calls().
class DiscMountTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(dir / "disc.iso", "not read: the stand-in mounts a folder");
        WriteFileBytes(dir / "mounted/GAME/FILES/BRINO.INI", "[Brino]\n");
        const char* path = std::getenv("PATH");
        // Copied into a string before setenv runs, because the pointer from getenv may not outlive
        // a change to the variable.
        oldPath = path != nullptr ? path : "";
        ::setenv("PATH", (std::string(dir / "bin") + ":" + oldPath).c_str(), 1);
    }
    // The environment belongs to the whole process, so later tests would otherwise search this
    // fixture's directory.
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }

    // A udisksctl that logs its arguments, then answers loop-setup and
    // mount with these shell commands.
    void FakeUdisksctl(const std::string& loopSetup, const std::string& mount) {
        // Both answers are pasted into the script as shell code, so they must carry their own
        // quoting. A loop-delete matches no branch: it is logged and succeeds. The log is appended
        // to, never cleared here.
        WriteExecutable(dir / "bin/udisksctl", "#!/bin/sh\n"
                                               "echo \"$*\" >> '" +
                                                   std::string(dir / "calls") +
                                                   "'\n"
                                                   "case \"$1\" in\n"
                                                   "loop-setup) " +
                                                   loopSetup +
                                                   " ;;\n"
                                                   "mount) " +
                                                   mount +
                                                   " ;;\n"
                                                   "esac\n");
    }
    std::string Calls() { return FileExists(dir / "calls") ? ReadFileBytes(dir / "calls") : ""; }
    // The marker file is asked for in lower case with backslashes, while the folder holds
    // GAME/FILES/BRINO.INI.
    std::string Mount() { return MountDiscImage(dir / "disc.iso", "game\\files\\brino.ini", 2); }

    TempDir dir;
    std::string oldPath;
    // Initialised from dir, so it must stay declared after it.
    const std::string mounted = dir / "mounted";
    const std::string mapped = "echo 'Mapped file disc.iso as /dev/loop9.'";
};

TEST_F(DiscMountTest, AMountThatHoldsTheDiscIsUsed) {
    struct Case {
        const char* what;
        // The already-mounted answer goes to stderr with exit status 1 and must still count as a
        // mount. Its backquote is escaped so the shell does not run the path as a command.
        std::string mount;
    } cases[] = {
        {"mounted", "echo 'Mounted /dev/loop9 at " + mounted + "'"},
        {"mounted, older wording", "echo 'Mounted /dev/loop9 at " + mounted + ".'"},
        {"already mounted by the desktop",
         "echo \"Error mounting /dev/loop9: GDBus.Error:org.freedesktop.UDisks2.Error."
         "AlreadyMounted: Device /dev/loop9 is already mounted at \\`" +
             mounted + "'.\" >&2; exit 1"},
    };
    for (const Case& c : cases) {
        // Without this, lines logged by the previous case could satisfy the checks below. Removing
        // a file that is not there is no error.
        fs::remove(dir / "calls");
        FakeUdisksctl(mapped, c.mount);
        // The bare path is expected from all three wordings, without the closing full stop or
        // quote.
        EXPECT_EQ(Mount(), mounted) << c.what;
        const std::string calls = Calls();
        EXPECT_NE(calls.find("loop-setup --read-only --no-user-interaction --file " +
                             std::string(dir / "disc.iso")),
                  std::string::npos)
            << c.what << ": " << calls;
        EXPECT_NE(calls.find("mount --no-user-interaction --block-device /dev/loop9"),
                  std::string::npos)
            << c.what << ": " << calls;
        // The device backs a mount now in use, so it must not be deleted.
        EXPECT_EQ(calls.find("loop-delete"), std::string::npos) << c.what;
    }
}

TEST_F(DiscMountTest, RefusalsFailuresAndHangsGiveNothing) {
    struct Case {
        const char* what;
        // In the hanging cases exec replaces the shell with sleep, so one process does the waiting
        // and no child is left once it is ended.
        std::string loopSetup, mount;
        bool bDeviceMade; // then it is deleted again
    } cases[] = {
        {"no session: polkit refuses",
         "echo 'Error setting up loop device: GDBus.Error:org.freedesktop.UDisks2.Error."
         "NotAuthorizedCanObtain: Not authorized' >&2; exit 1",
         "exit 1", false},
        {"no daemon", "echo 'Error connecting to the udisks daemon' >&2; exit 1", "exit 1", false},
        {"loop-setup says something else", "echo 'Mapped nothing'", "exit 1", false},
        {"the kernel cannot mount it", mapped,
         "echo 'Error mounting /dev/loop9: wrong fs type' >&2; exit 1", true},
        {"mounted where the disc is not", mapped, "echo 'Mounted /dev/loop9 at /'", true},
        {"loop-setup hangs", "exec sleep 30", "exit 1", false},
        {"mount hangs", mapped, "exec sleep 30", true},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "calls");
        FakeUdisksctl(c.loopSetup, c.mount);
        EXPECT_EQ(Mount(), "") << c.what;
        // Deletion is expected exactly when loop-setup reported a device. If it hangs or fails
        // first, there is no name to delete.
        EXPECT_EQ(Calls().find("loop-delete") != std::string::npos, c.bDeviceMade)
            << c.what << ": " << Calls();
    }
}

TEST_F(DiscMountTest, WithoutUdisksctlNothingIsTried) {
    ::setenv("PATH", (dir / "bin").c_str(), 1);
    // PATH now holds only the fixture's bin directory, where no script was written, so a udisksctl
    // installed on the host cannot be found either.
    EXPECT_EQ(Mount(), "");
}

} // namespace
