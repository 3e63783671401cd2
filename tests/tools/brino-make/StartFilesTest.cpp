// The start files: what each holds, that a title cannot add lines to them,
// and autorun.sh run for real by /bin/sh from a medium whose mount point
// holds blanks and shell characters, with a recording stand-in for brino.
#include "tools/brino-make/StartFiles.h"

#include "tests/support/RunProcess.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
    int n = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(at, prefix.size(), prefix) == 0)
            ++n;
        at = end + 1;
    }
    return n;
}

// Every LF is preceded by CR: Windows editors show the file as written.
bool AllCrLf(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    return text.find('\n') != std::string::npos;
}

TEST(StartFiles, WritesTheThreeFilesAtTheRoot) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(startfiles::WriteStartFiles(dir.path(), "Sunrise Demo", error)) << error;

    const std::string inf = ReadFileBytes(dir / "autorun.inf");
    EXPECT_TRUE(AllCrLf(inf));
    EXPECT_EQ(inf.rfind("[autorun]\r\n", 0), 0u);
    EXPECT_NE(inf.find("\r\nopen=brino.exe\r\n"), std::string::npos);
    EXPECT_NE(inf.find("\r\nicon=brino.exe,0\r\n"), std::string::npos);
    EXPECT_NE(inf.find("\r\nlabel=Sunrise Demo\r\n"), std::string::npos);

    const std::string note = ReadFileBytes(dir / "START HERE.txt");
    EXPECT_TRUE(AllCrLf(note));
    EXPECT_EQ(note.rfind("Sunrise Demo\r\n============\r\n", 0), 0u);
    EXPECT_NE(note.find("brino.exe"), std::string::npos);
    EXPECT_NE(note.find("autorun.sh"), std::string::npos);

    const std::string sh = ReadFileBytes(dir / "autorun.sh");
    EXPECT_EQ(sh.rfind("#!/bin/sh\n", 0), 0u);
    EXPECT_EQ(sh.find('\r'), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat((dir / "autorun.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // No scratch file is left behind.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 3);
}

TEST(StartFiles, TitleCannotAddLinesOrReachTheScript) {
    const std::string hostile = "Disc\r\nopen=evil.exe\n$(touch pwned)";
    const std::string inf = startfiles::AutorunInf(hostile);
    EXPECT_EQ(CountLinesStartingWith(inf, "open="), 1);
    EXPECT_EQ(CountLinesStartingWith(inf, "label="), 1);
    EXPECT_EQ(CountLinesStartingWith(startfiles::StartHereNote(hostile), "open="), 0);
    EXPECT_EQ(startfiles::AutorunSh().find("pwned"), std::string::npos);
    // Nothing printable: the files still name something.
    EXPECT_NE(startfiles::AutorunInf("\t\n").find("\r\nlabel=Brino\r\n"), std::string::npos);
}

// The note's heading: control characters out, outer blanks trimmed, at most
// 64 characters and never half of one, a default when nothing is left, and
// an underline as long as the heading in characters.
TEST(StartFiles, NoteTitleIsCleanedAndUnderlinedByCharacters) {
    const std::string e = "\xC3\xA9"; // é, two bytes
    std::string sixtyFour;
    for (int i = 0; i < 64; ++i)
        sixtyFour += e;
    const struct {
        std::string title, heading;
    } cases[] = {
        {"  Sunrise\t Demo \x7F ", "Sunrise Demo"},
        {"Caf" + e + "\x1B[2J", "Caf" + e + "[2J"},
        {"a\xC2\x9B"
         "b",
         "ab"},                                                 // C1 control, as UTF-8
        {"x\xFF\xC3y", "xy"},                                   // bytes that are not UTF-8
        {sixtyFour + e, sixtyFour},                             // 65 characters: cut to 64, whole
        {std::string(63, 'a') + " " + e, std::string(63, 'a')}, // the cut leaves a blank
        {" \r\n\t ", "Brino"},
        {"", "Brino"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        size_t nChars = 0;
        for (char ch : c.heading)
            nChars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
        const std::string note = startfiles::StartHereNote(c.title);
        EXPECT_EQ(note.substr(0, note.find("\r\n\r\n")),
                  c.heading + "\r\n" + std::string(nChars, '='));
        EXPECT_NE(startfiles::AutorunInf(c.title).find("\r\nlabel=" + c.heading + "\r\n"),
                  std::string::npos);
    }
    // The label may differ from the title, and is cleaned the same way.
    const std::string inf = startfiles::AutorunInf("My Game", "MYGAME\n");
    EXPECT_NE(inf.find("\r\nlabel=MYGAME\r\naction=Start My Game\r\n"), std::string::npos) << inf;
}

// A link or a file planted under a scratch name is neither followed nor
// touched: the files are written through new scratch files.
TEST(StartFiles, PlantedScratchNamesAreNotFollowed) {
    TempDir dir;
    std::filesystem::create_directories(dir / "out");
    WriteFileBytes(dir / "victim", std::string("mine"));
    ASSERT_EQ(chmod((dir / "victim").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "victim", dir / "out/autorun.sh.partial");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "out/autorun.inf.partial");
    std::filesystem::create_symlink(dir / "victim", dir / "out/autorun.sh.part");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "out/autorun.inf.part");
    WriteFileBytes(dir / "out/START HERE.txt.partial", std::string("an author's file"));
    std::string error;
    ASSERT_TRUE(startfiles::WriteStartFiles(dir / "out", "Disc", error)) << error;
    EXPECT_EQ(ReadFileBytes(dir / "victim"), "mine");
    struct stat st {};
    ASSERT_EQ(stat((dir / "victim").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
    EXPECT_EQ(ReadFileBytes(dir / "out/START HERE.txt.partial"), "an author's file");
    EXPECT_EQ(ReadFileBytes(dir / "out/autorun.sh"), startfiles::AutorunSh());
    ASSERT_EQ(stat((dir / "out/autorun.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(StartFiles, FailsNamingTheFileWhenTheDirectoryIsMissing) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(startfiles::WriteStartFiles(dir / "missing", "x", error));
    EXPECT_NE(error.find("autorun.inf"), std::string::npos) << error;
}

// A medium mounted at a path with blanks, quotes and a command
// substitution; `brino` stand-ins record how they were started.
class AutorunSh : public ::testing::Test {
protected:
    void SetUp() override {
        medium = dir / "media/My Disc $(touch pwned) 'x\"";
        std::filesystem::create_directories(medium);
        std::filesystem::create_directories(dir / "installed");
        std::string error;
        ASSERT_TRUE(startfiles::WriteStartFiles(medium, "Disc", error)) << error;
        // The script's one outside utility; nothing else of the system's
        // PATH, so an installed brino never stands in for the recorders.
        std::filesystem::create_directories(dir / "utils");
        std::filesystem::create_symlink(
            std::filesystem::exists("/usr/bin/dirname") ? "/usr/bin/dirname" : "/bin/dirname",
            dir / "utils/dirname");
    }
    // A brino stand-in at `path` that writes its name and arguments to
    // `record`, one per line.
    void Recorder(const std::string& path, const std::string& name) {
        WriteFileBytes(path, "#!/bin/sh\n{ echo " + name +
                                 "; for a in \"$@\"; do echo \"$a\"; done; } > " +
                                 ShellQuote(dir / "record") + "\n");
        ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    }
    // Runs autorun.sh as a desktop would, from another directory, with
    // `path` first on PATH.
    ProcessResult Run(const std::string& path, const std::string& from = "/") {
        return RunProcess("cd " + ShellQuote(from) +
                          " && PATH=" + ShellQuote(path + ":" + (dir / "utils")) + " /bin/sh " +
                          ShellQuote(medium + "/autorun.sh"));
    }
    TempDir dir;
    std::string medium;
};

TEST_F(AutorunSh, PrefersTheInstalledLauncherOnTheMediumsData) {
    Recorder(dir / "installed/brino", "installed");
    Recorder(medium + "/brino", "bundled");
    ProcessResult r = Run(dir / "installed");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "record"), "installed\n" + medium + "\n");
    EXPECT_FALSE(FileExists(dir / "pwned"));
    EXPECT_FALSE(FileExists("/pwned"));
}

TEST_F(AutorunSh, FallsBackToTheLauncherOnTheMedium) {
    Recorder(medium + "/brino", "bundled");
    ProcessResult r = Run(dir / "installed");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "record"), "bundled\n" + medium + "\n");
}

TEST_F(AutorunSh, WithoutALauncherSaysSoAndFails) {
    ProcessResult r = Run(dir / "installed");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("install the brino package"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir / "record"));
}

// "." and empty PATH entries name the directory the script runs from,
// which may be the medium or anything else: the installed brino wins.
TEST_F(AutorunSh, InstalledLauncherWinsOverOneFoundThroughTheCurrentDirectory) {
    Recorder(dir / "installed/brino", "installed");
    Recorder(medium + "/brino", "bundled");
    for (const std::string& path : {std::string(".:") + (dir / "installed"),
                                    ":" + (dir / "installed"), "::" + (dir / "installed")}) {
        SCOPED_TRACE(path);
        std::filesystem::remove(dir / "record");
        ProcessResult r = Run(path, medium);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFileBytes(dir / "record"), "installed\n" + medium + "\n");
    }
}

// A mount point whose name ends in a newline is still the medium, not the
// directory named without it.
TEST_F(AutorunSh, MountPathEndingInANewlineStaysTheMedium) {
    const std::string lookalike = dir / "media/usb";
    const std::string real = lookalike + "\n";
    std::filesystem::create_directories(lookalike);
    std::filesystem::create_directories(real);
    std::string error;
    ASSERT_TRUE(startfiles::WriteStartFiles(real, "Disc", error)) << error;
    Recorder(lookalike + "/brino", "lookalike");
    Recorder(real + "/brino", "medium");
    ProcessResult r = RunProcess("cd / && PATH=" + ShellQuote(dir / "utils") + " /bin/sh " +
                                 ShellQuote(real + "/autorun.sh"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "record"), "medium\n" + real + "\n");
}

// The hint's command is quoted for the shell: pasted as is, it names the
// medium whatever its name holds.
TEST_F(AutorunSh, NoLauncherHintQuotesTheMediumsPath) {
    ProcessResult r = Run(dir / "installed");
    ASSERT_EQ(r.status, 1);
    const std::string prefix = "then run: brino ";
    const size_t at = r.err.find(prefix);
    ASSERT_NE(at, std::string::npos) << r.err;
    std::string command = r.err.substr(at + prefix.size());
    command.resize(command.size() - 1); // the line's end
    ProcessResult echo = RunProcess("printf '%s' " + command);
    EXPECT_EQ(echo.out, medium);
}

// The flag end to end: the tool's new project built with and without it.
TEST(BrinoMakeStartFiles, BuildWritesThemOnlyWhenAsked) {
#ifndef BRINO_MAKE_EXE
    GTEST_SKIP() << "brino-make is not built here";
#else
    TempDir dir;
    const std::string tool = ShellQuote(BRINO_MAKE_EXE);
    ProcessResult r = RunProcess(tool + " new " + ShellQuote(dir / "project"));
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunProcess(tool + " build --quiet --start-files " + ShellQuote(dir / "project/brino.toml") +
                   " " + ShellQuote(dir / "My Disc"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(FileExists(dir / "My Disc/FILES/BRINO.INI"));
    EXPECT_NE(ReadFileBytes(dir / "My Disc/autorun.inf").find("\r\nlabel=My Disc\r\n"),
              std::string::npos);
    EXPECT_EQ(ReadFileBytes(dir / "My Disc/autorun.sh"), startfiles::AutorunSh());
    EXPECT_TRUE(FileExists(dir / "My Disc/START HERE.txt"));

    // The project names the medium and its label.
    WriteFileBytes(dir / "project/brino.toml",
                   ReadFileBytes(dir / "project/brino.toml") +
                       "\n[start-files]\ntitle = \" Sunrise D\u00e9mo \"\nlabel = \"SUNRISE\"\n");
    r = RunProcess(tool + " build --quiet --start-files " + ShellQuote(dir / "project/brino.toml") +
                   " " + ShellQuote(dir / "My Disc"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadFileBytes(dir / "My Disc/autorun.inf")
                  .find("\r\nlabel=SUNRISE\r\naction=Start Sunrise D\xC3\xA9mo\r\n"),
              std::string::npos);
    EXPECT_EQ(ReadFileBytes(dir / "My Disc/START HERE.txt")
                  .rfind("Sunrise D\xC3\xA9mo\r\n============\r\n", 0),
              0u);

    r = RunProcess(tool + " build --quiet " + ShellQuote(dir / "project/brino.toml") + " " +
                   ShellQuote(dir / "plain"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(FileExists(dir / "plain/FILES/BRINO.INI"));
    for (const char* name : {"autorun.inf", "autorun.sh", "START HERE.txt"})
        EXPECT_FALSE(FileExists(dir / "plain" + "/" + name)) << name;
#endif
}

} // namespace
