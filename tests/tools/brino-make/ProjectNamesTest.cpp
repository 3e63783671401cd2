// Names through brino-make: a project's title, button names and names in
// two languages built into the data's names file and unpacked back the
// same; names a project cannot hold; the warnings about unnamed buttons;
// and an output's names file that the project does not replace.
#include "launcher/core/NamesFile.h"
#include "tests/support/TestFiles.h"
#include "tests/tools/brino-make/MakeFixtures.h"
#include "tools/brino-make/Build.h"
#include "tools/brino-make/ProjectFile.h"
#include "tools/brino-make/Unpack.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

void Replace(const std::string& dir, const std::string& from, const std::string& to) {
    std::string text = ReadFileBytes(dir + "/brino.toml");
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    WriteFileBytes(dir + "/brino.toml", text.replace(at, from.size(), to));
}

// The small project with a second button, a title and names in de and fr.
void WriteNamedProject(const std::string& dir) {
    WriteSmallProject(dir);
    Replace(dir, "pak = ", "title = \"Sunrise \xE2\x80\x93 Demo\"\npak = ");
    Replace(dir, "program = \"GO.SH\"\n",
            "program = \"GO.SH\"\n\n[[button]]\nframes = [\"art/go_0.png\"]\n"
            "area = [1, 1, 2, 2]\nprogram = \"MANUAL\\\\INDEX.HTM\"\n\n"
            "[names.de]\ntitle = \"Sonnenaufgang\"\n1 = \"Los\"\n2 = \"Handbuch\"\n\n"
            "[names.FR]\n2 = \"Manuel\"\n");
}

TEST(ProjectNames, BuildWritesTheNamesAndUnpackBringsThemBack) {
    TempDir tmp;
    WriteNamedProject(tmp / "p");
    BuildResult r;
    ASSERT_TRUE(BuildDataDir(tmp / "p/brino.toml", tmp / "out", BuildOptions(), &r))
        << Join(r.problems);
    const std::string names = ReadFileBytes(tmp / "out/FILES/BRINO.NAM");
    EXPECT_NE(names.find("\r\ntitle = Sunrise \xE2\x80\x93 Demo\r\n1 = Go\r\n"
                         "\r\ntitle.de = Sonnenaufgang\r\n1.de = Los\r\n2.de = Handbuch\r\n"
                         "\r\n2.fr = Manuel\r\n"),
              std::string::npos)
        << names;
    // Button 2 has names in two languages but no default one.
    EXPECT_NE(Join(r.warnings)
                  .find("button 2 has a name only in de and others: other readers "
                        "hear \"Manual: index\""),
              std::string::npos)
        << Join(r.warnings);

    std::vector<std::string> problems;
    ASSERT_TRUE(UnpackDataDir(tmp / "out", tmp / "back", &problems)) << Join(problems);
    Project back;
    ASSERT_TRUE(ReadProjectFile(tmp / "back/brino.toml", &back, &problems)) << Join(problems);
    EXPECT_EQ(back.title, "Sunrise \xE2\x80\x93 Demo");
    ASSERT_EQ(back.buttons.size(), 2u);
    EXPECT_EQ(back.buttons[0].name, "Go");
    EXPECT_EQ(back.buttons[1].name, "");
    ASSERT_EQ(back.languages.size(), 2u);
    EXPECT_EQ(back.languages["de"].title, "Sonnenaufgang");
    EXPECT_EQ(back.languages["de"].buttons,
              (std::map<int, std::string>{{1, "Los"}, {2, "Handbuch"}}));
    EXPECT_EQ(back.languages["fr"].buttons, (std::map<int, std::string>{{2, "Manuel"}}));

    BuildResult again;
    ASSERT_TRUE(BuildDataDir(tmp / "back/brino.toml", tmp / "out2", BuildOptions(), &again))
        << Join(again.problems);
    EXPECT_EQ(ReadFileBytes(tmp / "out2/FILES/BRINO.NAM"), names);
    EXPECT_EQ(ReadFileBytes(tmp / "out2/FILES/BRINO.INI"),
              ReadFileBytes(tmp / "out/FILES/BRINO.INI"));
}

// A name written over two lines with a line-ending backslash, the next line
// starting beyond ASCII: the parser asks whether that character is a blank.
TEST(ProjectNames, ANameContinuedAfterALineEndingBackslashIsRead) {
    TempDir tmp;
    WriteSmallProject(tmp / "p");
    Replace(tmp / "p", "pak = ", "title = \"\"\"\\\n\xC2\xA7 Sunrise\"\"\"\npak = ");
    BuildResult r;
    ASSERT_TRUE(BuildDataDir(tmp / "p/brino.toml", tmp / "out", BuildOptions(), &r))
        << Join(r.problems);
    EXPECT_NE(ReadFileBytes(tmp / "out/FILES/BRINO.NAM").find("title = \xC2\xA7 Sunrise\r\n"),
              std::string::npos);
}

TEST(ProjectNames, DataWithoutNamesUnpacksAndBuildsWithoutThem) {
    TempDir tmp;
    WriteSmallProject(tmp / "p");
    Replace(tmp / "p", "name = \"Go\"\n", "");
    BuildResult r;
    ASSERT_TRUE(BuildDataDir(tmp / "p/brino.toml", tmp / "out", BuildOptions(), &r))
        << Join(r.problems);
    EXPECT_FALSE(FileExists(tmp / "out/FILES/BRINO.NAM"));
    std::vector<std::string> problems;
    ASSERT_TRUE(UnpackDataDir(tmp / "out", tmp / "back", &problems)) << Join(problems);
    // No made-up name that a build would then write as the author's.
    EXPECT_EQ(ReadFileBytes(tmp / "back/brino.toml").find("name ="), std::string::npos);
}

TEST(ProjectNames, UnpackReadsNoNamesFileOutsideTheData) {
    TempDir tmp;
    WriteSmallProject(tmp / "p");
    BuildResult r;
    ASSERT_TRUE(BuildDataDir(tmp / "p/brino.toml", tmp / "out", BuildOptions(), &r))
        << Join(r.problems);
    WriteFileBytes(tmp / "secret.txt", "1 = not the data's\n");
    std::filesystem::remove(tmp / "out/FILES/BRINO.NAM");
    std::filesystem::create_symlink(tmp / "secret.txt", tmp / "out/FILES/BRINO.NAM");
    std::vector<std::string> problems;
    EXPECT_FALSE(UnpackDataDir(tmp / "out", tmp / "back", &problems));
    EXPECT_NE(Join(problems).find("lies outside the data directory"), std::string::npos)
        << Join(problems);
    EXPECT_FALSE(FileExists(tmp / "back"));
}

TEST(ProjectNames, AnOutputsNamesFileIsKeptWhenTheProjectNamesNothing) {
    TempDir tmp;
    WriteSmallProject(tmp / "p");
    Replace(tmp / "p", "name = \"Go\"\n", "");
    WriteFileBytes(tmp / "out/files/brino.nam", "1 = Hand-written\n");
    BuildResult r;
    ASSERT_TRUE(BuildDataDir(tmp / "p/brino.toml", tmp / "out", BuildOptions(), &r))
        << Join(r.problems);
    EXPECT_EQ(ReadFileBytes(tmp / "out/files/brino.nam"), "1 = Hand-written\n");
    EXPECT_NE(Join(r.warnings).find("brino.nam is kept from before"), std::string::npos)
        << Join(r.warnings);
}

TEST(ProjectNames, NamesTheProjectCannotHoldAreRefusedAtTheirLine) {
    const struct {
        const char* what;
        const char* from;
        std::string to;
        const char* message;
    } cases[] = {
        {"a control character", "name = \"Go\"", "name = \"G\\u001bo\"",
         ":14: button 1 name: holds a control character"},
        {"outer blanks",
         "pak = ", "title = \" T\"\npak = ", ":2: [launcher] title: begins or ends with a blank"},
        {"too long", "name = \"Go\"", "name = \"" + std::string(201, 'x') + "\"",
         "button 1 name: is longer than 200 bytes"},
        {"no language", "# Gr", "[names.german]\n1 = \"Los\"\n# Gr",
         "[names.german]: 'german' is not a language code"},
        {"the default names put under [names]", "# Gr", "[names]\ntitle = \"T\"\n# Gr",
         "[names.title]: 'title' is not a language code"},
        {"a button the project has not", "# Gr", "[names.de]\n2 = \"Zwei\"\n# Gr",
         ":19: [names.de]: unknown key '2' (title, or a button number from 1 to 1)"},
        {"one language twice", "# Gr", "[names.de]\n1 = \"a\"\n[names.DE]\n1 = \"b\"\n# Gr",
         "'de' is given twice (codes ignore case)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        WriteSmallProject(tmp / "p");
        Replace(tmp / "p", c.from, c.to);
        BuildResult r;
        EXPECT_FALSE(BuildDataDir(tmp / "p/brino.toml", tmp / "out", BuildOptions(), &r));
        EXPECT_NE(Join(r.problems).find(c.message), std::string::npos) << Join(r.problems);
        EXPECT_FALSE(FileExists(tmp / "out"));
    }
}

TEST(ProjectNames, UnnamedButtonsBesideNamedOnesAreWarnedAbout) {
    TempDir tmp;
    WriteNamedProject(tmp / "p");
    Replace(tmp / "p", "[names.FR]\n2 = \"Manuel\"\n", "");
    Replace(tmp / "p", "2 = \"Handbuch\"\n", "");
    BuildResult r;
    ASSERT_TRUE(BuildDataDir(tmp / "p/brino.toml", tmp / "out", BuildOptions(), &r))
        << Join(r.problems);
    EXPECT_NE(Join(r.warnings).find("button 2 has no name: screen readers say \"Manual: index\""),
              std::string::npos)
        << Join(r.warnings);
}

} // namespace
