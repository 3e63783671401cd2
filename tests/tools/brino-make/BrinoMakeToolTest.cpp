// brino-make run as a process: its command line and exit codes, a build that
// carries the author's files over, and a new project that builds (what the
// output folder keeps across builds, stopped ones included: OutputFolderTest).
#include "tests/support/RunProcess.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"
#include "tests/tools/brino-make/MakeFixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

ProcessResult Make(const std::string& args) {
    return RunProcess(std::string(BRINO_MAKE_EXE) + " " + args);
}

} // namespace

TEST(BrinoMakeTool, VersionHelpAndUsageErrors) {
    ProcessResult r = Make("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "brino-make 0.2.0\n");
    r = Make("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("unpack"), std::string::npos);
    // Each mistake is named on the first line; the usage and the way to the
    // help follow, and the status is the usage mistake's.
    const struct {
        const char* args;
        const char* err;
    } mistakes[] = {
        {"", "brino-make: a command is needed (commands: build, unpack, new)\n"},
        {"bulid a b", "brino-make: unknown command 'bulid' (did you mean 'build'?)\n"},
        {"frobnicate", "brino-make: unknown command 'frobnicate' (commands: build, unpack, new)\n"},
        {"build only-one", "brino-make: build: OUTDIR is required\n"},
        {"build a b --loud", "brino-make: build: unknown option --loud\n"},
        {"build --quite a b",
         "brino-make: build: unknown option --quite (did you mean --quiet?)\n"},
        {"build a b c", "brino-make: build: too many arguments: 'c'\n"},
        {"--quite build a b",
         "brino-make: build: unknown option --quite (did you mean --quiet?)\n"},
    };
    for (const auto& m : mistakes) {
        SCOPED_TRACE(m.args);
        r = Make(m.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.find(m.err), 0u) << r.err;
        EXPECT_NE(r.err.find("\nUsage: brino-make"), std::string::npos) << r.err;
    }
    r = Make("build --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("Usage: brino-make build [--start-files] [--quiet] PROJECT OUTDIR\n"), 0u)
        << r.out;
}

TEST(BrinoMakeTool, BuildsAndCarriesTheAuthorsFilesOver) {
    TempDir tmp;
    WriteSmallProject(tmp / "project");
    const std::string build =
        "build " + ShellQuote(tmp / "project/brino.toml") + " " + ShellQuote(tmp / "out");
    ProcessResult r = Make(build);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: line 12: button 1: program 'GO.SH' does not exist"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFileBytes(tmp / "out/FILES/BRINO.INI"),
              "SOUND\\TICK.WAV\r\nSOUND\\PRESS.WAV\r\n1\r\n2\r\n80\r\n1\r\n60\r\n"
              "FILES\\SMALL.PAK\r\n8x6\r\n1,1,6,4\r\n1,1,6,4\r\nGO.SH\r\n");
    EXPECT_EQ(ReadFileBytes(tmp / "out/SOUND/PRESS.WAV"), test_wave::Milliseconds(100));

    // The author adds the program; the next build keeps it and stops warning,
    // and the previous build's files, shared as links meanwhile, stay as they were.
    WriteFileBytes(tmp / "out/GO.SH", std::string("#!/bin/sh\n"));
    fs::permissions(tmp / "out/GO.SH", fs::perms::owner_all);
    fs::create_hard_link(tmp / "out/SOUND/PRESS.WAV", tmp / "old-press.wav");
    WriteFileBytes(tmp / "project/audio/press.wav", test_wave::Milliseconds(120));
    r = Make("--quiet " + build);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFileBytes(tmp / "out/GO.SH"), "#!/bin/sh\n");
    EXPECT_EQ(ReadFileBytes(tmp / "out/SOUND/PRESS.WAV"), test_wave::Milliseconds(120));
    EXPECT_EQ(ReadFileBytes(tmp / "old-press.wav"), test_wave::Milliseconds(100));
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 3);

    // Relative paths, the project file named without a directory.
    r = RunProcess("cd " + ShellQuote(tmp / "project") + " && " + BRINO_MAKE_EXE +
                   " build -q brino.toml ../out");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(tmp / "out/GO.SH"), "#!/bin/sh\n");
}

TEST(BrinoMakeTool, FailedBuildExitsOneAndNamesTheFile) {
    TempDir tmp;
    WriteSmallProject(tmp / "project");
    WriteFileBytes(tmp / "project/art/intro_1.png", std::string("nonsense"));
    ProcessResult r =
        Make("build " + ShellQuote(tmp / "project/brino.toml") + " " + ShellQuote(tmp / "out"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("art/intro_1.png: neither a PNG nor a BMP picture"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(tmp / "out"));

    // A data directory that holds the project would be replaced with it.
    WriteSmallProject(tmp / "project");
    for (const std::string& out : {tmp / "project", tmp.path()}) {
        r = Make("build " + ShellQuote(tmp / "project/brino.toml") + " " + ShellQuote(out));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("holds the project"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::exists(tmp / "project/brino.toml"));
}

TEST(BrinoMakeTool, NewProjectBuildsAndUnpackRefusesToOverwrite) {
    TempDir tmp;
    ProcessResult r = Make("new " + ShellQuote(tmp / "start"));
    ASSERT_EQ(r.status, 0) << r.err;
    r = Make("build --quiet " + ShellQuote(tmp / "start/brino.toml") + " " +
             ShellQuote(tmp / "data"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<SourcePicture> frames = DecodeFrames(tmp / "data");
    EXPECT_EQ(frames.size(), 7u);
    // A second new or an unpack into the project would overwrite the author's work.
    EXPECT_EQ(Make("new " + ShellQuote(tmp / "start")).status, 1);
    r = Make("unpack " + ShellQuote(tmp / "data") + " " + ShellQuote(tmp / "start"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not empty"), std::string::npos);
}
