/*
 * Runs the brino-check executable as a child process and compares its report, error text and exit
 * status with what the input should give. The tests build that input in a temporary directory,
 * from kExample, from a configuration written on the spot or from the launcher's fixtures, and
 * pass its quoted path on the command line. They expect status 0 for data that would run and for
 * help, 1 when the report lists problems, and 2 for usage errors and input that cannot be read.
 * Reports are looked for in standard output, usage errors in standard error.
 */
#include "image/Newdib.h"
#include "pak/PakWriter.h"
#include "tests/launcher/LauncherData.h"
#include "tests/support/DiscImages.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Two sounds, the button count, frame count and period for the introduction and then for the
// buttons, the pak and the picture size, followed by three lines a button: two areas and a
// program. Button 2 has a second area of all -1, and button 3 has spaces after its commas, which
// the JSON report must drop.
const char* const kExample = "SOUND\\TICK.WAV\r\nSOUND\\PRESS.WAV\r\n3\r\n24\r\n80\r\n10\r\n60\r\n"
                             "FILES\\SCREEN.PAK\r\n640x480\r\n"
                             "40,380,190,420\r\n60,300,170,370\r\nINSTALL\\SETUP.EXE\r\n"
                             "245,380,395,420\r\n-1,-1,-1,-1\r\nTOUR\\TOUR.EXE\r\n"
                             "450,380,600,420\r\n470, 300, 580, 370\r\nEXTRAS\\VIEWER.EXE\r\n";

// args goes into the shell line as it is, so one string can carry several options. Paths in it
// must pass through ShellQuote first.
ProcessResult Check(const std::string& args) {
    return RunProcess(std::string(BRINO_CHECK_EXE) + " " + args);
}

// The script line makes the check report an .EXE name as a plain program; the tests that want a
// Windows program write "MZ" instead.
void MakeExecutable(const std::string& path) {
    WriteFileBytes(path, std::string("#!/bin/sh\n"));
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// A pak of `count` entries, each a cx x cy 8-bit picture in a BMP image.
void MakePak(const std::string& path, int count, int cx, int cy) {
    // One picture is saved through CNewDib, read back as file bytes and repeated for every entry.
    // The ASSERT macros need a void function, and a failure in here ends only this helper: the
    // calling test goes on without a pak.
    TempDir tmp;
    CNewDib dib;
    ASSERT_TRUE(dib.Create(cx, cy, 1, 8, DIB_RGB_COLORS));
    ASSERT_TRUE(dib.SaveBMP((tmp / "f.bmp").c_str()));
    std::string bmp = ReadFileBytes(tmp / "f.bmp");
    std::vector<std::vector<BYTE>> entries(count, std::vector<BYTE>(bmp.begin(), bmp.end()));
    ASSERT_TRUE(WritePakFile(path.c_str(), entries, kPakLz));
}

// The example's data directory, everything it names there, in lower case as
// after a copy from a CD.
void MakeExampleDir(const TempDir& dir) {
    // The spelling on disk differs on purpose from the spelling in kExample, so the check succeeds
    // only if it finds names without regard to case.
    WriteFileBytes(dir / "FILES/BRINO.INI", std::string(kExample));
    WriteFileBytes(dir / "sound/tick.wav", test_wave::Milliseconds(40));
    WriteFileBytes(dir / "sound/press.wav", test_wave::Milliseconds(100));
    // 24 introduction frames and 10 for each of the 3 buttons make 54 entries, exactly what the
    // configuration asks for.
    MakePak(dir / "FILES/screen.pak", 24 + 3 * 10, 640, 480);
    MakeExecutable(dir / "install/setup.exe");
    MakeExecutable(dir / "TOUR/TOUR.EXE");
    MakeExecutable(dir / "Extras/Viewer.exe");
}

} // namespace

TEST(BrinoCheck, ExampleDirectoryAsJson) {
    TempDir dir;
    MakeExampleDir(dir);

    // The language and the budget are given outright, so that the output compared below does not
    // depend on the machine's settings.
    ProcessResult r = Check("--json --memory-limit 1G --lang en " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The report gives resolved paths, so the expected text needs the canonical form in case the
    // temporary directory is reached through a symbolic link.
    const std::string home = std::filesystem::canonical(dir.path()).string();
    // 54 entries of a 640x480 8-bit BMP file: 14 + 40 + 1024 + 307200 bytes each.
    EXPECT_EQ(r.out, "{\n"
                     "  \"introSound\": \"SOUND\\\\TICK.WAV\",\n"
                     "  \"buttonSound\": \"SOUND\\\\PRESS.WAV\",\n"
                     "  \"buttonCount\": 3,\n"
                     "  \"introFrames\": 24,\n"
                     "  \"introPeriod\": 80,\n"
                     "  \"buttonFrames\": 10,\n"
                     "  \"buttonPeriod\": 60,\n"
                     "  \"pakFile\": \"FILES\\\\SCREEN.PAK\",\n"
                     "  \"pictureWidth\": 640,\n"
                     "  \"pictureHeight\": 480,\n"
                     "  \"buttons\": [\n"
                     "    {\"area1\": [40,380,190,420], \"area2\": [60,300,170,370], "
                     "\"program\": \"INSTALL\\\\SETUP.EXE\"},\n"
                     "    {\"area1\": [245,380,395,420], \"area2\": [-1,-1,-1,-1], "
                     "\"program\": \"TOUR\\\\TOUR.EXE\"},\n"
                     "    {\"area1\": [450,380,600,420], \"area2\": [470,300,580,370], "
                     "\"program\": \"EXTRAS\\\\VIEWER.EXE\"}\n"
                     "  ],\n"
                     "  \"messages\": [],\n"
                     "  \"problems\": [],\n"
                     "  \"decodedSize\": 16647012,\n"
                     "  \"memoryBudget\": 1073741824,\n"
                     "  \"soundSize\": 24696,\n"
                     "  \"starts\": [\n"
                     "    {\"kind\": \"program\", \"path\": \"" +
                         home +
                         "/install/setup.exe\", \"with\": null, \"problem\": null},\n"
                         "    {\"kind\": \"program\", \"path\": \"" +
                         home +
                         "/TOUR/TOUR.EXE\", \"with\": null, \"problem\": null},\n"
                         "    {\"kind\": \"program\", \"path\": \"" +
                         home +
                         "/Extras/Viewer.exe\", \"with\": null, \"problem\": null}\n"
                         "  ],\n"
                         "  \"names\": {\"file\": null, \"languages\": [\"en\"], "
                         "\"fileLanguages\": [], \"title\": \"" +
                         std::filesystem::path(dir.path()).filename().string() +
                         "\", \"titleSource\": \"derived\", \"buttons\": ["
                         "{\"name\": \"Install: setup\", \"source\": \"derived\"},"
                         "{\"name\": \"Tour\", \"source\": \"derived\"},"
                         "{\"name\": \"Extras: viewer\", \"source\": \"derived\"}], "
                         "\"source\": \"derived\", \"warnings\": ["
                         "\"button 1 has no authored name: screen readers say \\\"Install: "
                         "setup\\\"\",\"button 2 has no authored name: screen readers say "
                         "\\\"Tour\\\"\",\"button 3 has no authored name: screen readers say "
                         "\\\"Extras: viewer\\\"\"]}\n"
                         "}\n");
}

// The names screen readers get: authored ones in the language asked for,
// derived ones where the file has none, and warnings for the author that
// leave the exit status alone.
TEST(BrinoCheck, NamesShownAndWarnedAboutWithoutChangingTheExitStatus) {
    TempDir dir;
    MakeExampleDir(dir);
    // One case a line: button 1 has a German name, button 2 none at all, button 3 only a French
    // one, key 7 lies beyond the three buttons, and the sixth line has no equals sign.
    WriteFileBytes(dir / "FILES/brino.nam", "title = Sunrise\n1 = Install\n1.de = Installieren\n"
                                            "3.fr = Visionneuse\n7 = Seven\nno equals sign\n");
    ProcessResult r = Check("--lang de " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The lines are matched as one block, so their order counts as well, and the closing OK shows
    // that warnings are not problems.
    EXPECT_NE(r.out.find("Names from FILES\\BRINO.NAM (also in de, fr), for de:\n"
                         "  title             Sunrise\n"
                         "  button 1          Installieren\n"
                         "  button 2          Tour (derived)\n"
                         "  button 3          Extras: viewer (derived)\n"
                         "  warning: FILES\\BRINO.NAM: line 6: no '=' between a key and a name; "
                         "left out\n"
                         "  warning: button 2 has no authored name: screen readers say \"Tour\"\n"
                         "  warning: button 3 has a name only in fr: other readers hear "
                         "\"Extras: viewer\"\n"
                         "  warning: FILES\\BRINO.NAM names button 7, but there are 3 buttons\n"
                         "OK: the launcher would run as configured.\n"),
              std::string::npos)
        << r.out;

    // Languages are tried in the order given, button by button: button 1 has no French name and
    // takes the German one, button 3 takes the French one, and button 2 falls back to a derived
    // name. Authored and derived names together make the source "mixed".
    r = Check("--json --lang fr:de " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"buttons\": [{\"name\": \"Installieren\", \"source\": \"authored\"},"
                         "{\"name\": \"Tour\", \"source\": \"derived\"},"
                         "{\"name\": \"Visionneuse\", \"source\": \"authored\"}], "
                         "\"source\": \"mixed\""),
              std::string::npos)
        << r.out;

    // A malformed language is a usage error, unlike a well-formed one the names file lacks.
    r = Check("--lang german " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--lang: 'german' is not a language"), std::string::npos) << r.err;
}

TEST(BrinoCheck, ProblemsMessagesAndExitStatus) {
    TempDir dir;
    // An empty file: both sound lines empty, no introduction frame, no size.
    WriteFileBytes(dir / "FILES/BRINO.INI", std::string());
    ProcessResult r = Check("--json " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.out.find("\"messages\": [\n    \"Error in init.txt\",\n    \"Error in init.txt\"\n  ]"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("introduction frame count 0"), std::string::npos) << r.out;

    // A missing program is named in the text report.
    WriteFileBytes(dir / "FILES/BRINO.INI", std::string(kExample));
    // Only the configuration exists here, so other problems are reported as well; the test looks
    // just for the line about this program.
    r = Check(ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("program 'TOUR\\TOUR.EXE' does not exist"), std::string::npos) << r.out;
}

TEST(BrinoCheck, FramesLoadedAsTheViewDoes) {
    TempDir dir;
    WriteFileBytes(dir / "FILES/BRINO.INI", std::string(kExample));
    // 50 entries for a table of 54 frames, of a smaller size than configured,
    // and the file cut short inside entry 49.
    MakePak(dir / "FILES/SCREEN.PAK", 50, 320, 480);
    std::string pak = ReadFileBytes(dir / "FILES/SCREEN.PAK");
    // Ten bytes off the end reach only the last entry, so entry 48 must still read whole.
    WriteFileBytes(dir / "FILES/SCREEN.PAK", pak.substr(0, pak.size() - 10));
    ProcessResult r = Check("--json " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("pak entry 49 cannot be read"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("pak entry 48 cannot be read"), std::string::npos) << r.out;
    // Beyond the directory the format has no entry count: entry 50 reads
    // whatever its directory slot points to, and is no picture.
    EXPECT_NE(r.out.find("pak entry 50 "), std::string::npos) << r.out;
    // Entries 0 to 48 can be read and all are too small. The first is reported in full and the
    // other 48 are only counted.
    EXPECT_NE(r.out.find("48 more pak entries are smaller"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pak entry 0 is 320x480, smaller than the picture size 640x480"),
              std::string::npos)
        << r.out;
}

TEST(BrinoCheck, UsageErrorsAndUnreadableInput) {
    TempDir dir;
    // args is raw shell text: "a b" arrives as two arguments, of which the second is refused,
    // while the paths are quoted.
    struct Case {
        std::string args;
        const char* err;
    } cases[] = {
        {"--bogus", "unknown option --bogus\nUsage: brino-check"}, // nothing close: no suggestion
        {"--jsn", "unknown option --jsn (did you mean --json?)"},
        {"a b", "too many arguments: 'b'"},
        {"--memory-limit", "option --memory-limit needs a value"},
        {"--overlay out.bmp", "give a name ending in .png"},
        {ShellQuote(dir / "missing"), "cannot read directory"},
        {ShellQuote(dir.path()), "FILES\\BRINO.INI not found in "}, // no FILES/BRINO.INI
    };
    for (const Case& c : cases) {
        ProcessResult r = Check(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        // Standard output stays empty on a usage error, so that whatever reads the report is not
        // handed an error text in its place.
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
    }
    for (const char* help : {"--help", "-h"}) {
        ProcessResult r = Check(help);
        EXPECT_EQ(r.status, 0) << help;
        // Position 0 is required: help is the first thing on standard output, not an addition to
        // an error.
        EXPECT_EQ(r.out.find("Usage: brino-check [--json] [--overlay OUT.png] [--memory-limit "
                             "SIZE]\n                   [--lang LANG] [DIR]\n"),
                  0u)
            << r.out;
    }
}

// Each button judged as the hand-off starts it: the `starts` key in file
// order, and a Windows program without Wine or a document without an
// opener counted as a problem. PATH holds only a stand-in opener.
TEST(BrinoCheck, StartsSayHowEachButtonWouldStart) {
    TempDir dir;
    std::string ini = "S\r\nS\r\n5\r\n1\r\n10\r\n1\r\n10\r\nFILES\\P.PAK\r\n10x10\r\n";
    for (const char* program : {"DEMO\\PLAY.EXE", "MANUAL\\INDEX.HTM", "mailto:help@example.org",
                                "NOPE.EXE", "MISSING\\X"})
        ini += std::string("0,0,1,1\r\n0,0,1,1\r\n") + program + "\r\n";
    WriteFileBytes(dir / "FILES/BRINO.INI", ini);
    // The "MZ" at the start is what sets this file apart from the shell scripts of the other
    // tests: it is expected as a windows-program.
    WriteFileBytes(dir / "demo/play.exe", std::string("MZ"));
    WriteFileBytes(dir / "manual/index.htm", std::string("<html></html>"));
    WriteExecutable(dir / "bin/xdg-open", "#!/bin/sh\n");
    const std::string home = std::filesystem::canonical(dir.path()).string();

    // Both override variables are removed and PATH is cut down to one directory, so a Wine or an
    // opener installed on the test machine cannot change the result. env looks its command up in
    // the new PATH, so BRINO_CHECK_EXE has to contain a slash.
    ProcessResult r = RunProcess("env -u BRINO_WINE -u BRINO_OPEN PATH=" + ShellQuote(dir / "bin") +
                                 " " + BRINO_CHECK_EXE + " --json " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1);
    // The opener is reported as PATH spells it, so this path is not made canonical, unlike the
    // data paths under home.
    const std::string opener = dir / "bin/xdg-open";
    // Buttons 4 and 5 read alike in this list; only the problem lines further down tell a missing
    // file from a missing directory.
    EXPECT_NE(
        r.out.find("  \"starts\": [\n"
                   "    {\"kind\": \"windows-program\", \"path\": \"" +
                   home +
                   "/demo/play.exe\", \"with\": null, \"problem\": \"Windows programs need "
                   "Wine, which is not installed\"},\n"
                   "    {\"kind\": \"document\", \"path\": \"" +
                   home + "/manual/index.htm\", \"with\": \"" + opener +
                   "\", \"problem\": null},\n"
                   "    {\"kind\": \"link\", \"path\": \"mailto:help@example.org\", \"with\": \"" +
                   opener +
                   "\", \"problem\": null},\n"
                   "    {\"kind\": \"program\", \"path\": null, \"with\": null, \"problem\": "
                   "\"no such file\"},\n"
                   "    {\"kind\": \"program\", \"path\": null, \"with\": null, \"problem\": "
                   "\"no such file\"}\n"
                   "  ],\n"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"line 12: button 1: program 'DEMO\\\\PLAY.EXE': Windows programs need "
                         "Wine, which is not installed\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"line 21: button 4: program 'NOPE.EXE' does not exist\""),
              std::string::npos)
        << r.out;
    // The text is left open at the end because the message goes on after these words.
    EXPECT_NE(r.out.find("\"line 24: button 5: directory 'MISSING' cannot be entered"),
              std::string::npos)
        << r.out;
    // The name with a single quote after it occurs only in a problem line; the program key and the
    // starts list end it with a double quote.
    EXPECT_EQ(r.out.find("INDEX.HTM'"), std::string::npos) << "a document with an opener is fine";
}

// Wine and the opener never come from the data: programs named like them
// wherever a relative PATH entry (`.`, `bin`, an empty one) leads, from the
// directory a line enters or from the data directory itself, are not
// reported as what would start the buttons.
TEST(BrinoCheck, TheHelpersAreNeverTakenFromTheData) {
    TempDir dir;
    std::string ini = "S\r\nS\r\n3\r\n1\r\n10\r\n1\r\n10\r\nFILES\\P.PAK\r\n10x10\r\n";
    for (const char* program : {"DEMO\\PLAY.EXE", "MANUAL\\INDEX.HTM", "http://example.org"})
        ini += std::string("0,0,1,1\r\n0,0,1,1\r\n") + program + "\r\n";
    WriteFileBytes(dir / "data/FILES/BRINO.INI", ini);
    WriteFileBytes(dir / "data/demo/play.exe", std::string("MZ"));
    WriteFileBytes(dir / "data/manual/index.htm", std::string("<html></html>"));
    // The helpers lie wherever "." or "bin" could lead from the data directory or from the
    // directory of a button's program, so a lookup from any of these would find one.
    for (const char* where : {"data/", "data/bin/", "data/demo/", "data/demo/bin/", "data/manual/",
                              "data/manual/bin/"}) {
        WriteExecutable(dir / (std::string(where) + "wine"), "#!/bin/sh\n");
        WriteExecutable(dir / (std::string(where) + "xdg-open"), "#!/bin/sh\n");
    }
    // WriteFileBytes creates parent directories, so this file is there only to make a directory
    // without helpers.
    WriteFileBytes(dir / "empty/.keep", std::string());
    const std::string none = dir / "empty";
    const std::string home = std::filesystem::canonical(dir / "data").string();
    // Runs the check under the given PATH and cuts out the starts list. If the list is missing,
    // the whole output is returned, so that the failed comparison shows it.
    auto starts = [&](const std::string& path) {
        ProcessResult r = RunProcess("env -u BRINO_WINE -u BRINO_OPEN PATH=" + ShellQuote(path) +
                                     " " + BRINO_CHECK_EXE + " --json " + ShellQuote(dir / "data"));
        EXPECT_EQ(r.status, 1) << r.err;
        // From "starts" up to the key after it.
        const size_t at = r.out.find("  \"starts\": [");
        return at == std::string::npos ? r.out
                                       : r.out.substr(at, r.out.find("  \"names\"", at) - at);
    };
    // The same answer is expected for each relative PATH: all three buttons are recognised, and
    // none has anything to start it with.
    const std::string none3 =
        "  \"starts\": [\n"
        "    {\"kind\": \"windows-program\", \"path\": \"" +
        home +
        "/demo/play.exe\", \"with\": null, \"problem\": \"Windows programs need Wine, which "
        "is not installed\"},\n"
        "    {\"kind\": \"document\", \"path\": \"" +
        home +
        "/manual/index.htm\", \"with\": null, \"problem\": \"no application opens this "
        "file\"},\n"
        "    {\"kind\": \"link\", \"path\": \"http://example.org\", \"with\": null, "
        "\"problem\": \"no application opens this link\"}\n"
        "  ],\n";
    // An empty PATH entry means the current directory, and it can stand at the front, at the end
    // or between two colons; each place is tried, next to "." and "bin".
    for (const std::string& path : {std::string("."), std::string("bin"), ".:" + none,
                                    "bin:" + none, ":" + none, none + ":", none + "::" + none})
        EXPECT_EQ(none3, starts(path)) << "PATH=" << path;
    // From an absolute entry the same programs are taken.
    const std::string bin = std::filesystem::canonical(dir / "data/bin").string();
    // This is the counterpart to the loop: the same scripts are accepted through an absolute
    // entry, so the refusals above come from the relative entries and not from unusable files.
    EXPECT_NE(std::string::npos, starts(bin).find("\"with\": \"" + bin + "/wine\""));
}

// Data text is single-byte ANSI, not UTF-8: such a byte must neither stop the
// JSON writer nor be lost.
TEST(BrinoCheck, AnsiBytesInJsonAreEscapedNotRefused) {
    TempDir dir;
    std::string ini = kExample;
    // 13 is the length of TOUR\TOUR.EXE. A hex escape in C++ swallows all hex digits after it, so
    // the characters that follow \xc9 here must not be 0-9 or A-F; L and the dot are fine.
    ini.replace(ini.find("TOUR\\TOUR.EXE"), 13, "TOUR\\T\xc9L\xc9.EXE\x7f");
    WriteFileBytes(dir / "FILES/BRINO.INI", ini);
    ProcessResult r = Check("--json " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("\"program\": \"TOUR\\\\T\\u00c9L\\u00c9.EXE\\u007f\"}"),
              std::string::npos)
        << r.out;
}

// Control characters in the configuration reach no terminal raw: a program
// line cannot overwrite the "Problems:" lines with "OK".
TEST(BrinoCheck, TextReportEscapesControlCharacters) {
    TempDir dir;
    std::string ini = kExample;
    // On a terminal the carriage return goes back to the start of the line, the first sequence
    // erases that line and the second hides what follows. The lone carriage return must not end
    // the configuration line either: the report is expected to show the text after it as part of
    // the program.
    const std::string hostile = "TOUR\\X\r\x1b[2KOK: the launcher would run as configured.\x1b[8m";
    ini.replace(ini.find("TOUR\\TOUR.EXE"), 13, hostile);
    WriteFileBytes(dir / "FILES/BRINO.INI", ini);
    ProcessResult r = Check(ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1);
    // This covers the whole report, so its own line ends must be plain line feeds as well.
    EXPECT_EQ(r.out.find_first_of("\r\x1b"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("runs TOUR\\X\\x0d\\x1b[2KOK: the launcher"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Problems:"), std::string::npos);
}

// The frames' declared decoded size against the memory budget: a bomb of 40
// one-colour 16000 x 16000 pictures is named without being decoded; a
// budget met exactly passes, one byte less does not.
TEST(BrinoCheck, DecodedSizeAgainstTheMemoryBudget) {
    TempDir dir;
    TestConfig config;
    config.nIntroFrames = 40;
    config.cxPicture = 640;
    config.cyPicture = 480;
    WriteLauncherData(dir.path(), config, 0);
    // Each picture declares 14 + 40 + 1024 + 256,000,000 bytes, and 40 of them make
    // 10,240,043,120. The suggested 10G is the first whole number of gibibytes that holds this,
    // since 9G is 9,663,676,416.
    WriteOneColourLzPak(dir / "FILES/SCREEN.PAK", 40, 16000, 16000);
    ProcessResult r = Check("--json " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("\"decodedSize\": 10240043120,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("more than the memory budget"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--memory-limit 10G"), std::string::npos) << r.out;

    config.nIntroFrames = 3;
    WriteLauncherData(dir.path(), config, 0);
    WriteOneColourLzPak(dir / "FILES/SCREEN.PAK", 3, 640, 480);
    // Three entries of 308,278 bytes are 924,834. With 24,696 bytes of sound the total is 949,530,
    // the exact budget tried first.
    const uint64_t pictures = 3 * (14 + 40 + 1024 + 640 * 480);
    // The fixture's sounds as played: 40 ms and 100 ms at 44.1 kHz, stereo.
    const uint64_t total = pictures + (1764 + 4410) * 4;
    r = Check("--memory-limit " + std::to_string(total) + " " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Pictures and sounds are shown as separate figures, though the budget is held against their
    // sum.
    EXPECT_NE(r.out.find("decoded size      " + std::to_string(pictures) + " bytes"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("sound size        24696 bytes"), std::string::npos) << r.out;
    // 949,529 bytes: a comparison that is off by one would pass one of these two runs and fail the
    // other.
    r = Check("--memory-limit " + std::to_string(total - 1) + " " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("more than the memory budget"), std::string::npos) << r.out;

    r = Check("--memory-limit 12X " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("'12X' is not a size"), std::string::npos) << r.err;
}

// Sound files the launcher would not play are named with the launcher's
// own reason; a long sound counts against the memory budget.
TEST(BrinoCheck, SoundFilesTheLauncherWouldNotPlay) {
    TempDir dir;
    TestConfig config;
    WriteLauncherData(dir.path(), config);
    std::string past = test_wave::Bytes(22050, 1, 16, 100);
    // The file really holds 100 data bytes; only the size field in the header is raised to 5000.
    test_wave::PatchLe(&past, test_wave::kDataSize, 5000, 4);
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"1 Hz", test_wave::Bytes(1, 1, 16, 3100),
         "line 1: intro sound file 'SOUND\\TICK.WAV' is not played: its sample rate of 1 Hz is "
         "outside 4000 to 192000 Hz; the launcher plays nothing in its place"},
        {"not a wave", "RIFF", "'SOUND\\TICK.WAV' is not played: it is not a wave file"},
        {"data past the end", past, "its data chunk says 5000 bytes but the file holds 100"},
        {"long as played", test_wave::Bytes(4000, 1, 8, 6000000), "bytes as played"},
    };
    for (const auto& c : cases) {
        // Only the introduction sound is replaced, so each round overwrites the one before and the
        // press sound stays as the fixture wrote it.
        WriteFileBytes(dir / "SOUND/TICK.WAV", c.bytes);
        ProcessResult r = Check(ShellQuote(dir.path()));
        EXPECT_EQ(r.status, 1) << c.name << r.out << r.err;
        EXPECT_NE(r.out.find(c.problem), std::string::npos) << c.name << r.out;
    }

    // Ten seconds at 8 kHz: 1,764,000 bytes as played, with the press
    // sound's 17,640, over a budget of 1M.
    WriteFileBytes(dir / "SOUND/TICK.WAV", test_wave::Bytes(8000, 1, 8, 80000));
    // 80,000 samples at 8000 Hz last ten seconds, and 10 * 44,100 * 4 is 1,764,000. 1M is
    // 1,048,576 bytes, so this one sound already goes beyond it.
    ProcessResult r = Check("--json --memory-limit 1M " + ShellQuote(dir.path()));
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("\"soundSize\": 1781640"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("and the 2 sounds take 1781640 bytes"), std::string::npos) << r.out;
}

// 16 entries of 256 MiB declare 4 GiB, 0 in a 32-bit sum: brino-check adds
// them up as the launcher does and reports the refusal, whatever the budget.
TEST(BrinoCheck, DeclaredSizesDoNotWrapAtFourGibibytes) {
    TempDir dir;
    TestConfig config;
    config.nIntroFrames = 16;
    WriteLauncherData(dir.path(), config, 0);
    // 256u << 20 is 268,435,456, and 16 times that is 4,294,967,296, exactly 2 to the 32nd. A sum
    // cut to 32 bits would be 0 and pass under every limit tried below.
    WriteDeclaredSizePak(dir / "FILES/SCREEN.PAK", 16, 256u << 20);
    // The empty string runs with the default budget. The other two end in a space because the path
    // is appended directly.
    for (const char* limit : {"", "--memory-limit 1G ", "--memory-limit 1536M "}) {
        ProcessResult r = Check(std::string("--json ") + limit + ShellQuote(dir.path()));
        EXPECT_EQ(r.status, 1) << limit << r.err;
        EXPECT_NE(r.out.find("\"decodedSize\": 4294967296,"), std::string::npos) << r.out;
        // With the fixture's two sounds (24,696 bytes as played).
        EXPECT_NE(r.out.find("the frames declare more than the memory budget: the 16 pictures "
                             "decode to 4294967296 bytes and the 2 sounds take 24696 bytes"),
                  std::string::npos)
            << r.out;
    }
}

// A disc image is checked as its directory is, whatever names it holds and
// however its sectors are stored, read in place: nothing is unpacked.
TEST(BrinoCheck, DiscImagesOfEachKind) {
    // The macro leaves the function it stands in, by skipping or by failing, so it has to be in
    // the test body itself and before any image is made.
    REQUIRE_XORRISO();
    TempDir dir;
    WriteFileBytes(dir / "src/FILES/BRINO.INI", std::string(kExample));
    WriteFileBytes(dir / "src/SOUND/TICK.WAV", test_wave::Milliseconds(40));
    WriteFileBytes(dir / "src/SOUND/PRESS.WAV", test_wave::Milliseconds(40));
    MakePak(dir / "src/FILES/SCREEN.PAK", 24 + 3 * 10, 640, 480);
    MakeExecutable(dir / "src/INSTALL/SETUP.EXE");
    MakeExecutable(dir / "src/TOUR/TOUR.EXE");
    MakeExecutable(dir / "src/EXTRAS/VIEWER.EXE");
    struct Case {
        const char* what;
        const char* options;
        int sectorSize; // 0: the ISO itself
    } cases[] = {{"ISO 9660 level 1", "-iso-level 1 --norock", 0},
                 {"Joliet", "-J --norock", 0},
                 {"Rock Ridge", "-R", 0},
                 {"BIN/CUE", "-R -J", 2352}};
    // The directory is named but not created, so finding it after a check proves that the check
    // wrote there.
    ScopedEnv cache("XDG_CACHE_HOME", dir / "cache");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first three letters give each image its own name: ISO, Jol, Roc and BIN. Roc.iso is
        // used again after the loop, so renaming the Rock Ridge case breaks that part.
        const std::string iso = dir / (std::string(c.what).substr(0, 3) + ".iso");
        ASSERT_TRUE(MakeIso(dir / "src", iso, c.options));
        std::string image = iso;
        if (c.sectorSize != 0) {
            // The ISO made a moment ago is reframed into raw sectors, and the check is given the
            // cue sheet instead of the BIN.
            ASSERT_TRUE(MakeBinCue(iso, dir / "disc.bin", dir / "disc.cue", c.sectorSize));
            image = dir / "disc.cue";
        }
        ProcessResult r = Check(ShellQuote(image));
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("OK: the launcher would run as configured."), std::string::npos)
            << r.out;
        // The programs are named inside the image.
        EXPECT_NE(r.out.find(image + "/INSTALL/SETUP.EXE"), std::string::npos) << r.out;
        EXPECT_FALSE(FileExists(dir / "cache")) << "the check wrote into the cache";
    }
    // The memory budget counts what is read from the image as from the
    // directory: the same sizes and the same problem, word for word.
    ProcessResult fromDir = Check("--memory-limit 20K " + ShellQuote(dir / "src"));
    ProcessResult fromImage = Check("--memory-limit 20K " + ShellQuote(dir / "Roc.iso"));
    EXPECT_EQ(fromImage.status, 1);
    EXPECT_EQ(fromDir.status, 1);
    // Returns the text from start up to the end of its line, or an empty string when it does not
    // occur.
    auto from = [](const std::string& out, const char* start) {
        const size_t at = out.find(start);
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    for (const char* line : {"  decoded size", "  sound size", "  - the frames declare more"}) {
        // Checked first because two missing lines would both be empty and compare as equal.
        EXPECT_FALSE(from(fromImage.out, line).empty()) << line << ": " << fromImage.out;
        EXPECT_EQ(from(fromImage.out, line), from(fromDir.out, line));
    }
    // 64 KiB is 32 whole sectors of 2048 bytes and reaches beyond sector 16, where an ISO 9660
    // image keeps its first volume descriptor. The file is therefore refused for its content and
    // not for its length.
    WriteFileBytes(dir / "bad.iso", std::string(64 * 1024, 'x'));
    ProcessResult bad = Check(ShellQuote(dir / "bad.iso"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("cannot read the disc image"), std::string::npos) << bad.err;
}
