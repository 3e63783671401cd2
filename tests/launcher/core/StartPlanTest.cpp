// The start plan on real files: what each kind of program line becomes
// (kind, path, directory, starter, argv), where Wine and the opener are
// looked for, and the problems when something is missing.
#include "launcher/core/StartPlan.h"

#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const std::string kElf("\x7f"
                       "ELF\x02\x01\x01\0",
                       8);
const std::string kMz("MZ\x90\0", 4);

// A data directory in upper-case lines and lower-case files, as copied from
// a CD, with a stand-in Wine and opener in a directory of their own; PATH
// holds only that directory and BRINO_WINE and BRINO_OPEN are unset.
class StartPlanTest : public ::testing::Test {
protected:
    StartPlanTest()
        : path("PATH", dir / "bin"), wine("BRINO_WINE", "", true), open("BRINO_OPEN", "", true) {
        WriteExecutable(dir / "bin/wine", "#!/bin/sh\n");
        WriteExecutable(dir / "bin/xdg-open", "#!/bin/sh\n");
        WriteExecutable(dir / "data/install/setup", kElf);
        WriteExecutable(dir / "data/tools/v1.2/run.sh", "#!/bin/sh\n");
        WriteFileBytes(dir / "data/demo/play.exe", kMz);
        WriteFileBytes(dir / "data/demo/setup.bat", std::string("@echo off\r\n"));
        WriteFileBytes(dir / "data/manual/index.htm", std::string("<html></html>"));
        WriteFileBytes(dir / "data/-rf.txt", std::string("not an option"));
        inData.reset(new ScopedChdir(dir / "data"));
    }
    std::string Data(const std::string& rel) const {
        return fs::canonical(dir / "data").string() + rel;
    }

    TempDir dir;
    ScopedEnv path, wine, open;
    std::unique_ptr<ScopedChdir> inData;
};

TEST_F(StartPlanTest, EachKindOfLineGetsItsStarter) {
    const std::string bin = dir / "bin";
    const struct {
        const char* line;
        const char* kind;
        std::string path, directory, exec;
        std::vector<std::string> argv;
    } cases[] = {
        {"INSTALL\\SETUP", "program", Data("/install/setup"), Data("/install"), "setup", {"SETUP"}},
        // Dots in directory names keep the rest with the file name; it runs
        // in the directory the split gives, before the first dot.
        {"TOOLS\\V1.2\\RUN.SH",
         "program",
         Data("/tools/v1.2/run.sh"),
         Data("/tools"),
         "v1.2/run.sh",
         {"V1.2\\RUN.SH"}},
        {"DEMO\\PLAY.EXE",
         "windows-program",
         Data("/demo/play.exe"),
         Data("/demo"),
         bin + "/wine",
         {bin + "/wine", Data("/demo/play.exe")}},
        {"DEMO\\SETUP.BAT",
         "windows-program",
         Data("/demo/setup.bat"),
         Data("/demo"),
         bin + "/wine",
         {bin + "/wine", Data("/demo/setup.bat")}},
        {"MANUAL\\INDEX.HTM",
         "document",
         Data("/manual/index.htm"),
         Data("/manual"),
         bin + "/xdg-open",
         {bin + "/xdg-open", Data("/manual/index.htm")}},
        // A file named like an option reaches the opener as an absolute path.
        {"-RF.TXT",
         "document",
         Data("/-rf.txt"),
         Data(""),
         bin + "/xdg-open",
         {bin + "/xdg-open", Data("/-rf.txt")}},
        // Links go as they stand: no split at the backslash, no directory.
        {"http://example.org/a b\\c.htm",
         "link",
         "http://example.org/a b\\c.htm",
         "",
         bin + "/xdg-open",
         {bin + "/xdg-open", "http://example.org/a b\\c.htm"}},
        {"HTTPS://EXAMPLE.ORG",
         "link",
         "HTTPS://EXAMPLE.ORG",
         "",
         bin + "/xdg-open",
         {bin + "/xdg-open", "HTTPS://EXAMPLE.ORG"}},
        {"mailto:help@example.org",
         "link",
         "mailto:help@example.org",
         "",
         bin + "/xdg-open",
         {bin + "/xdg-open", "mailto:help@example.org"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        StartPlan p = PlanStart(c.line);
        EXPECT_STREQ(c.kind, StartKindName(p.kind));
        EXPECT_EQ(c.path, p.path);
        EXPECT_EQ(c.directory, p.directory);
        EXPECT_EQ(c.exec, p.exec);
        EXPECT_EQ(c.argv, p.argv);
        EXPECT_EQ(p.kind == StartPlan::kProgram ? "" : c.exec, p.with);
        EXPECT_EQ("", p.problem);
        EXPECT_EQ("", p.pathError);
        EXPECT_FALSE(p.bShellOpen);
        EXPECT_EQ(Data(""), fs::current_path().string()) << "the directory is left again";
    }
    EXPECT_EQ("document " + Data("/manual/index.htm") + " in " + Data("/manual"),
              DescribeStart(PlanStart("MANUAL\\INDEX.HTM")));
    EXPECT_EQ("link mailto:a@b in -", DescribeStart(PlanStart("mailto:a@b")));
}

TEST_F(StartPlanTest, ProblemsNameWhatIsMissing) {
    WriteFileBytes(dir / "data/install/locked", kElf); // not allowed to run
    fs::create_directories(dir / "data/install/sub.exe");
    WriteFileBytes(dir / "empty/.keep", std::string());
    // Helpers on the disc, named by a relative path: refused, not run.
    WriteExecutable(dir / "data/manual/xdg-open", "#!/bin/sh\n");
    WriteExecutable(dir / "data/demo/wine", "#!/bin/sh\n");
    const struct {
        const char* line;
        const char* wine; // BRINO_WINE; NULL: unset
        const char* open; // BRINO_OPEN; NULL: unset
        bool bEmptyPath;  // PATH without Wine or the opener
        const char* kind;
        const char* problem;
    } cases[] = {
        {"INSTALL\\NOTHERE.EXE", NULL, NULL, false, "program", "no such file"},
        {"ftp://example.org", NULL, NULL, false, "program", "no such file"},
        {"INSTALL\\LOCKED", NULL, NULL, false, "program", "not allowed to run"},
        {"INSTALL\\SUB.EXE", NULL, NULL, false, "program", "a directory, not a file"},
        {"DEMO\\PLAY.EXE", NULL, NULL, true, "windows-program",
         "Windows programs need Wine, which is not installed"},
        {"DEMO\\PLAY.EXE", "/nowhere/wine", NULL, false, "windows-program",
         "Windows programs need Wine, but BRINO_WINE names no program"},
        {"MANUAL\\INDEX.HTM", NULL, NULL, true, "document", "no application opens this file"},
        {"MANUAL\\INDEX.HTM", NULL, "no-such-opener", false, "document",
         "BRINO_OPEN names no program that can run"},
        {"http://example.org", NULL, NULL, true, "link", "no application opens this link"},
        {"MISSING\\..\\NOPE.EXE", NULL, NULL, false, "program", "no such file"},
        {"DEMO\\PLAY.EXE", "demo/wine", NULL, false, "windows-program",
         "BRINO_WINE is a relative path; give an absolute path or a name looked for along PATH"},
        {"MANUAL\\INDEX.HTM", NULL, "./manual/xdg-open", false, "document",
         "BRINO_OPEN is a relative path; give an absolute path or a name looked for along PATH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScopedEnv w("BRINO_WINE", c.wine ? c.wine : "", c.wine == NULL);
        ScopedEnv o("BRINO_OPEN", c.open ? c.open : "", c.open == NULL);
        ScopedEnv p("PATH", c.bEmptyPath ? dir / "empty" : dir / "bin");
        StartPlan plan = PlanStart(c.line);
        EXPECT_STREQ(c.kind, StartKindName(plan.kind));
        EXPECT_EQ(c.problem, plan.problem);
        EXPECT_TRUE(plan.exec.empty());
    }
    // A directory that cannot be entered is said apart from the start.
    EXPECT_EQ("directory 'MISSING' cannot be entered",
              PlanStart("MISSING\\..\\NOPE.EXE").pathError);
    StartPlan tooLong = PlanStart(("DIR\\" + std::string(1020, 'A') + ".EXE").c_str());
    EXPECT_EQ("the file name is longer than 1023 characters", tooLong.pathError);
}

TEST_F(StartPlanTest, WineAndTheOpenerComeFromTheVariablesOrPathNeverFromTheData) {
    // Programs named like the helpers wherever a relative PATH entry leads:
    // `.`, `bin` and an empty entry (the current directory), taken from the
    // directory each line enters and from the launcher's own (a link enters
    // none). None of them may be chosen, whether the helper is looked for by
    // its default name or by the bare name its variable gives.
    for (const char* where : {"data/manual/", "data/manual/bin/", "data/demo/", "data/demo/bin/",
                              "data/", "data/bin/"}) {
        WriteExecutable(dir / (std::string(where) + "xdg-open"), "#!/bin/sh\n");
        WriteExecutable(dir / (std::string(where) + "wine"), "#!/bin/sh\n");
    }
    WriteFileBytes(dir / "empty/.keep", std::string());
    const std::string none = dir / "empty";
    // They are programs the search would take: from an absolute entry it does.
    {
        ScopedEnv p("PATH", fs::canonical(dir / "data/manual/bin").string());
        EXPECT_EQ(fs::canonical(dir / "data/manual/bin").string() + "/xdg-open",
                  PlanStart("MANUAL\\INDEX.HTM").with);
    }
    const std::string paths[] = {".",        "bin",      ".:" + none,        "bin:" + none,
                                 ":" + none, none + ":", none + "::" + none, "./bin:bin/"};
    const struct {
        const char* line;
        const char* problem;      // the helper looked for by its default name
        const char* namedProblem; // by the bare name its variable gives
    } lines[] = {
        {"MANUAL\\INDEX.HTM", "no application opens this file",
         "BRINO_OPEN names no program that can run"},
        {"DEMO\\PLAY.EXE", "Windows programs need Wine, which is not installed",
         "Windows programs need Wine, but BRINO_WINE names no program"},
        {"http://example.org", "no application opens this link",
         "BRINO_OPEN names no program that can run"},
    };
    for (bool bNamed : {false, true}) {
        ScopedEnv wineVar("BRINO_WINE", "wine", !bNamed);
        ScopedEnv openVar("BRINO_OPEN", "xdg-open", !bNamed);
        for (const std::string& path : paths) {
            ScopedEnv p("PATH", path);
            for (const auto& l : lines) {
                SCOPED_TRACE(std::string(l.line) + " with PATH=" + path +
                             (bNamed ? ", named by the variables" : ""));
                StartPlan plan = PlanStart(l.line);
                EXPECT_EQ("", plan.with);
                EXPECT_EQ("", plan.exec);
                EXPECT_EQ(bNamed ? l.namedProblem : l.problem, plan.problem);
            }
        }
    }
    // By name along PATH, or by path.
    WriteExecutable(dir / "bin/my-wine", "#!/bin/sh\n");
    WriteExecutable(dir / "opt/viewer", "#!/bin/sh\n");
    ScopedEnv w("BRINO_WINE", "my-wine");
    ScopedEnv o("BRINO_OPEN", dir / "opt/viewer");
    EXPECT_EQ(dir / "bin/my-wine", PlanStart("DEMO\\PLAY.EXE").with);
    EXPECT_EQ(dir / "opt/viewer", PlanStart("MANUAL\\INDEX.HTM").with);
    EXPECT_EQ(dir / "opt/viewer", PlanStart("http://example.org").with);
    // Set but empty counts as unset.
    ScopedEnv empty("BRINO_WINE", "");
    EXPECT_EQ(dir / "bin/wine", PlanStart("DEMO\\PLAY.EXE").with);
}

} // namespace
