// Derived names: the table of program lines to button names, of labels and
// folders to titles, and the title of a data directory that is no disc.
#include "launcher/core/DerivedNames.h"

#include "launcher/core/NamesFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(DerivedNamesTest, ProgramLinesGiveTheseNames) {
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"SETUP.EXE", "Setup"},
        {"MANUAL\\INDEX.HTM", "Manual: index"},
        {"INSTALL\\SETUP.EXE", "Install: setup"},
        {"TOUR\\TOUR.EXE", "Tour"},                     // the folder says it again
        {"D:\\GAMES\\PINBALL\\PINBALL.EXE", "Pinball"}, // a drive and outer folders pass
        {"GAME\\BIN\\START.EXE", "Game: start"},        // a folder that says nothing passes
        {"FILES\\VIEWER.EXE", "Viewer"},                // ... with none left above it
        {".\\EXTRAS\\..\\VIEW_PIC.EXE", "Extras: view pic"},
        {"TOOLS\\V1.2\\RUN.SH", "V1.2: run"},        // only the last dot is an extension
        {"docs/User Guide.pdf", "Docs: User Guide"}, // mixed case kept
        {"SetupWizard.exe", "SetupWizard"},
        {"readme.txt", "Readme"},
        {"MY  GAME\\PLAY__IT.EXE", "My game: play it"},
        {"\xC3\x9C"
         "BERSICHT.EXE",
         "\xC3\x9C"
         "bersicht"}, // Latin-1 capitals too
        {"\xD0\x98\xD0\x93\xD0\xA0\xD0\x90.EXE", "\xD0\x98\xD0\x93\xD0\xA0\xD0\x90"}, // kept
        {"MANUAL\\", "Manual"},
        {".PROFILE", "Profile"},
        {"  SETUP.EXE  ", "Setup"},
        {"SET\x1bUP.EXE", "Setup"}, // control characters dropped
        {"http://www.example.com/x", "www.example.com"},
        {"HTTPS://user:secret@Example.COM:8080/a?b", "example.com"}, // never the password
        {"https://[2001:db8::1]:443/", "[2001:db8::1]"},
        {"mailto:info@example.com?subject=Hi", "info@example.com"},
        {"http://", "Button 3"},
        {"", "Button 3"},
        {"\\", "Button 3"},
        {"C:", "Button 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeriveButtonName(c.line, 3), c.name) << c.line;
}

TEST(DerivedNamesTest, ALongLineIsCutBeforeACharacterNotInsideOne) {
    std::string line;
    for (int i = 0; i < 150; ++i)
        line += "\xC3\xA9"; // é, two bytes
    const std::string name = DeriveButtonName(line + ".EXE", 1);
    EXPECT_LE(name.size(), kMaxNameBytes);
    EXPECT_EQ(name.size() % 2, 0u);
    EXPECT_EQ(name.substr(0, 2), "\xC3\x89"); // É: the first letter a capital
}

TEST(DerivedNamesTest, TitlesComeFromTheLabelElseTheFolder) {
    const struct {
        const char* label;
        const char* folder;
        const char* title;
    } cases[] = {
        {"SUNRISE_DEMO", "cache-1234", "Sunrise Demo"},
        {"Sunrise demo", "x", "Sunrise demo"},
        {"", "sunrise-demo", "sunrise-demo"},
        {"  ", "MY_DISC", "My Disc"},
        {"", "", "Brino"},
        {"\x1b", "\x07", "Brino"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeriveTitle(c.label, c.folder), c.title) << c.label << "/" << c.folder;
}

TEST(DerivedNamesTest, ADataDirectoryThatIsNoDiscIsTitledByItsFolder) {
    TempDir dir;
    WriteFileBytes(dir / "SUNRISE_CD/FILES/BRINO.INI", "");
    ScopedChdir in(dir / "SUNRISE_CD");
    EXPECT_EQ(DeriveCurrentTitle(), "Sunrise Cd");
}

} // namespace
