// What a rebuild does to the output folder: everything the author put there
// survives, as it was (files, folders with their modes, symbolic links with
// their targets), whatever builds are stopped at whichever step of the
// writer, run alongside, or find files added while they run; scratch names
// and links are never written through; leftovers are removed only when they
// are provably a stopped build's.
#include "platform/DirectoryPlace.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"
#include "tests/tools/brino-make/MakeFixtures.h"
#include "tools/brino-make/Build.h"
#include "tools/brino-make/DataDirWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

const char* const kIni = "SOUND\\TICK.WAV\r\nSOUND\\PRESS.WAV\r\n1\r\n2\r\n80\r\n1\r\n60\r\n"
                         "FILES\\SMALL.PAK\r\n8x6\r\n1,1,6,4\r\n1,1,6,4\r\nGO.SH\r\n";

// The build's own files: everything else in the output is the author's.
const std::set<std::string> kBuilt = {"FILES/BRINO.INI", "FILES/SMALL.PAK", "SOUND/TICK.WAV",
                                      "SOUND/PRESS.WAV"};

// Every entry under `dir` but the build's files: "file MODE CONTENT",
// "dir MODE", "link TARGET"; links are not followed.
std::map<std::string, std::string> AuthorsView(const std::string& dir) {
    std::map<std::string, std::string> view;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string rel = it->path().lexically_relative(dir).generic_string();
        struct stat st {};
        lstat(it->path().c_str(), &st);
        const std::string mode = std::to_string(st.st_mode & 07777) + " " +
                                 std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
        if (it->is_symlink())
            view[rel] = "link " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            view[rel] = "dir " + mode;
        else if (kBuilt.count(rel) == 0)
            view[rel] = "file " + mode + " " + ReadFileBytes(it->path());
    }
    return view;
}

mode_t GetUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The entries beside the output that are work directories of its builds.
std::vector<std::string> WorkDirs(const std::string& parent) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(parent))
        if (e.path().filename().string().rfind(".out.brino-make-", 0) == 0)
            found.push_back(e.path().filename().string());
    return found;
}

class OutputFolder : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSmallProject(tmp / "project");
        WriteFileBytes(tmp / "victim", std::string("not the build's"));
        ASSERT_EQ(chmod((tmp / "victim").c_str(), 0600), 0);
        WriteFileBytes(tmp / "outside.txt", std::string("outside"));
    }

    std::string Build(const std::string& out) {
        return "build -q " + ShellQuote(tmp / "project/brino.toml") + " " + ShellQuote(out);
    }

    // A built output in `out` holding what an author adds: a program, a
    // read-me, a nested real folder with special bits, files beside the
    // build's in its folders, links of every kind and a planted scratch link;
    // the output itself private.
    void MakeAuthorsOutput(const std::string& out) {
        ProcessResult r = RunProcess(std::string(BRINO_MAKE_EXE) + " " + Build(out));
        ASSERT_EQ(r.status, 0) << r.err;
        WriteExecutable(out + "/GO.SH", "#!/bin/sh\n");
        WriteFileBytes(out + "/README.txt", std::string("read me"));
        WriteFileBytes(out + "/docs/sub/a.txt", std::string("nested"));
        WriteFileBytes(out + "/SOUND/extra.wav", std::string("RIFF mine"));
        ASSERT_EQ(chmod((out + "/docs").c_str(), 02750), 0);
        ASSERT_EQ(chmod((out + "/docs/sub").c_str(), 0700), 0);
        // Another owner, where this process may give one.
        if (geteuid() == 0) {
            ASSERT_EQ(lchown((out + "/docs/sub").c_str(), 4321, 4321), 0);
        }
        fs::create_directory_symlink("docs", out + "/docs-link");
        fs::create_symlink("README.txt", out + "/readme-link");
        fs::create_symlink(tmp / "outside.txt", out + "/outside-link");
        fs::create_symlink("nowhere", out + "/dangling");
        fs::create_symlink(tmp / "victim", out + "/FILES/SMALL.PAK.partial");
        fs::create_symlink(tmp / "victim", out + "/SOUND/TICK.WAV.partial");
        fs::create_hard_link(tmp / "victim", out + "/SOUND/PRESS.WAV.partial");
        ASSERT_EQ(chmod(out.c_str(), 0700), 0);
    }

    // The output holds the build and exactly the author's view; nothing was
    // written through a link; no work directory is left.
    void ExpectIntact(const std::string& out, const std::map<std::string, std::string>& view) {
        EXPECT_EQ(ReadFileBytes(out + "/FILES/BRINO.INI"), kIni);
        EXPECT_EQ(ReadFileBytes(out + "/SOUND/PRESS.WAV"), test_wave::Milliseconds(100));
        EXPECT_EQ(AuthorsView(out), view);
        EXPECT_EQ(ReadFileBytes(tmp / "victim"), "not the build's");
        struct stat st {};
        ASSERT_EQ(stat((tmp / "victim").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        struct stat o {};
        ASSERT_EQ(stat(out.c_str(), &o), 0);
        EXPECT_EQ(o.st_mode & 07777, 0700u);
    }

    TempDir tmp;
};

TEST_F(OutputFolder, RebuildKeepsLinksFoldersModesAndEveryFile) {
    const std::string out = tmp / "out";
    MakeAuthorsOutput(out);
    const auto view = AuthorsView(out);
    ASSERT_EQ(view.at("docs").rfind("dir " + std::to_string(02750) + " ", 0), 0u);
    for (int round = 0; round < 2; ++round) {
        ProcessResult r = RunProcess(std::string(BRINO_MAKE_EXE) + " " + Build(out));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        ExpectIntact(out, view);
        EXPECT_TRUE(WorkDirs(tmp.path()).empty());
    }
}

// Every way a build can stop, then another stop on top of what that left,
// then a whole build: nothing of the author's is lost or changed, and the
// leftovers are gone.
TEST_F(OutputFolder, NoStopAtAnyStepLosesAnAuthorsFile) {
    const std::string out = tmp / "out";
    MakeAuthorsOutput(out);
    const auto view = AuthorsView(out);
    ASSERT_EQ(RunProcess("cp -a " + ShellQuote(out) + " " + ShellQuote(tmp / "template")).status,
              0);
    const int kSteps = static_cast<int>(WriterStep::kDone);
    for (int first = 1; first <= kSteps; ++first)
        for (int second = 0; second <= kSteps; second += first == 6 ? 1 : 3) {
            SCOPED_TRACE("stopped at " + std::to_string(first) + ", then at " +
                         std::to_string(second));
            for (const std::string& w : WorkDirs(tmp.path()))
                fs::remove_all(tmp / w);
            fs::remove_all(out);
            ASSERT_EQ(
                RunProcess("cp -a " + ShellQuote(tmp / "template") + " " + ShellQuote(out)).status,
                0);
            ProcessResult r =
                RunProcess(std::string(BRINO_MAKE_STOP_EXE) + " " + std::to_string(first) + " " +
                           ShellQuote(tmp / "project/brino.toml") + " " + ShellQuote(out));
            ASSERT_EQ(r.status, 3) << r.err;
            if (second > 0) {
                r = RunProcess(std::string(BRINO_MAKE_STOP_EXE) + " " + std::to_string(second) +
                               " " + ShellQuote(tmp / "project/brino.toml") + " " +
                               ShellQuote(out));
                ASSERT_EQ(r.status, 3) << r.err;
            }
            r = RunProcess(std::string(BRINO_MAKE_EXE) + " " + Build(out));
            ASSERT_EQ(r.status, 0) << r.err;
            ExpectIntact(out, view);
            EXPECT_TRUE(WorkDirs(tmp.path()).empty());
        }
}

// Files the author adds or replaces while a build runs, at each step, are
// there afterwards in their new state; so is everything of theirs when a
// whole other build runs at that step.
TEST_F(OutputFolder, FilesAddedAndBuildsRunMeanwhileSurvive) {
    const std::string out = tmp / "out";
    MakeAuthorsOutput(out);
    const auto before = AuthorsView(out);
    const int kSteps = static_cast<int>(WriterStep::kDone);
    for (int at = 1; at <= kSteps; ++at) {
        SCOPED_TRACE("at step " + std::to_string(at));
        bool added = false;
        SetWriterStepHook([&](WriterStep step) {
            if (static_cast<int>(step) != at || !fs::exists(out))
                return;
            added = true;
            WriteFileBytes(out + "/added.txt", "added at " + std::to_string(at));
            WriteFileBytes(out + "/README.new", "read me " + std::to_string(at));
            fs::rename(out + "/README.new", out + "/README.txt");
        });
        BuildResult result;
        EXPECT_TRUE(BuildDataDir(tmp / "project/brino.toml", out, BuildOptions(), &result));
        SetWriterStepHook(nullptr);
        auto view = before;
        if (added) {
            const std::string mine = std::to_string(0666 & ~GetUmask()) + " " +
                                     std::to_string(geteuid()) + ":" + std::to_string(getegid());
            view["added.txt"] = "file " + mine + " added at " + std::to_string(at);
            view["README.txt"] = "file " + mine + " read me " + std::to_string(at);
        }
        ExpectIntact(out, view);
        EXPECT_TRUE(result.warnings.empty()) << result.warnings[0];
        fs::remove(out + "/added.txt");
        WriteFileBytes(out + "/README.txt", std::string("read me"));
        ASSERT_EQ(AuthorsView(out), before);
    }

    // Another build, whole, at each step of this one: this one may fail, but
    // the output holds the data and every file of the author's.
    for (int at = 1; at <= kSteps; ++at) {
        SCOPED_TRACE("other build at step " + std::to_string(at));
        SetWriterStepHook([&](WriterStep step) {
            if (static_cast<int>(step) != at)
                return;
            SetWriterStepHook(nullptr);
            BuildResult other;
            EXPECT_TRUE(BuildDataDir(tmp / "project/brino.toml", out, BuildOptions(), &other))
                << (other.problems.empty() ? "" : other.problems[0]);
        });
        BuildResult result;
        BuildDataDir(tmp / "project/brino.toml", out, BuildOptions(), &result);
        SetWriterStepHook(nullptr);
        ExpectIntact(out, before);
        EXPECT_TRUE(WorkDirs(tmp.path()).empty());
    }
}

TEST_F(OutputFolder, OutputThatIsALinkIsWrittenWhereItPoints) {
    fs::create_directories(tmp / "stick");
    fs::create_directory_symlink(tmp / "stick", tmp / "usb");
    for (int round = 0; round < 2; ++round) {
        ProcessResult r = RunProcess(std::string(BRINO_MAKE_EXE) + " " + Build(tmp / "usb"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::is_symlink(tmp / "usb"));
        EXPECT_EQ(ReadFileBytes(tmp / "stick/FILES/BRINO.INI"), kIni);
    }
}

// A folder of the build's that is a link in the output would take the
// build's files out of it: refused, and nothing is written there.
TEST_F(OutputFolder, FolderLinkOnTheWayOfABuiltFileIsRefused) {
    const std::string out = tmp / "out";
    ASSERT_EQ(RunProcess(std::string(BRINO_MAKE_EXE) + " " + Build(out)).status, 0);
    fs::create_directories(tmp / "elsewhere");
    fs::remove_all(out + "/SOUND");
    fs::create_directory_symlink(tmp / "elsewhere", out + "/SOUND");
    ProcessResult r = RunProcess(std::string(BRINO_MAKE_EXE) + " " + Build(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("a symbolic link in the data directory"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(tmp / "elsewhere"));
    EXPECT_TRUE(fs::is_symlink(out + "/SOUND"));
}

TEST_F(OutputFolder, MountPointsAndRootsAreRefusedSayingWhy) {
    EXPECT_TRUE(IsMountPoint("/"));
    EXPECT_FALSE(IsMountPoint(tmp / "project"));
    if (fs::is_directory("/proc")) {
        EXPECT_TRUE(IsMountPoint("/proc"));
    }
    ProcessResult r = RunProcess(std::string(BRINO_MAKE_EXE) + " " + Build("/"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("replaced as a whole"), std::string::npos) << r.err;
}

// Only work directories marked as a stopped build's of this output go; a
// folder of similar name, one marked for another, and a running build's stay.
TEST_F(OutputFolder, LeftoversGoOnlyWhenProvablyAStoppedBuilds) {
    const std::string out = tmp / "out";
    ASSERT_EQ(RunProcess(std::string(BRINO_MAKE_EXE) + " " + Build(out)).status, 0);
    ProcessResult sh = RunProcess("sh -c 'echo $$'");
    const std::string ended = sh.out.substr(0, sh.out.find('\n'));
    auto leave = [&](const std::string& name, const std::string& marker) {
        WriteFileBytes(tmp / (name + "/mine.txt"), std::string("mine"));
        if (!marker.empty())
            WriteFileBytes(tmp / (name + "/.brino-make-work"),
                           "brino-make work directory " + marker + "\n");
    };
    const std::string stopped = ".out.brino-make-" + ended + "-1";
    const std::string running = ".out.brino-make-" + std::to_string(getpid()) + "-99";
    leave(stopped, stopped);
    const std::vector<std::string> kept = {".out.brino-make-" + ended + "-2",
                                           ".out.brino-make-" + ended + "-3", running,
                                           ".out.brino-make-" + ended};
    leave(kept[0], "");
    leave(kept[1], ".out.brino-make-" + ended + "-1");
    leave(kept[2], running);
    leave(kept[3], kept[3]);
    ASSERT_EQ(RunProcess(std::string(BRINO_MAKE_EXE) + " " + Build(out)).status, 0);
    EXPECT_FALSE(fs::exists(tmp / stopped));
    for (const std::string& name : kept)
        EXPECT_EQ(ReadFileBytes(tmp / (name + "/mine.txt")), "mine") << name;
}

} // namespace
