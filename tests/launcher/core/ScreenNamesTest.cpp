// The screen's names: authored names in two languages picked by LANG and by
// --lang, the default and derived names where a language has none, and a
// data directory without a names file.
#include "launcher/core/ScreenNames.h"

#include "launcher/core/UserLanguage.h"
#include "tests/support/TestFiles.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Follows the names on the screen from a file on disk to the final title and button texts. The
// fixture writes a names file with default, German and French entries, makes its directory current
// and fixes the locale variables. Load then turns an optional language option into a list of
// languages and looks up the names for these three program lines. Results are flattened to one
// string in which a star marks a derived name, so each test checks text and origin together.
const std::vector<std::string> kLines = {"INSTALL\\SETUP.EXE", "TOUR\\TOUR.EXE",
                                         "MANUAL\\INDEX.HTM"};

// "TITLE|NAME|NAME...", a '*' after each derived one.
std::string Shown(const ScreenNames& n) {
    std::string s = n.title + (n.bTitleAuthored ? "" : "*");
    for (const ScreenNames::Button& b : n.buttons)
        s += "|" + b.name + (b.bAuthored ? "" : "*");
    return s;
}

class ScreenNamesTest : public ::testing::Test {
protected:
    // LC_ALL and LC_MESSAGES outrank LANG, so they are overridden along with LANGUAGE; otherwise
    // the locale of the machine running the tests could decide the result.
    ScreenNamesTest()
        : language("LANGUAGE", "", true), all("LC_ALL", "", true),
          messages("LC_MESSAGES", "", true), lang("LANG", "en_US.UTF-8") {
        // The gaps in this file drive the fallbacks: button 3 has only a German name, button 2
        // lacks a German one and button 1 a French one.
        WriteFileBytes(dir / "Sunrise/FILES/BRINO.NAM", "title = Sunrise\r\n"
                                                        "1 = Install\r\n"
                                                        "2 = Tour\r\n"
                                                        "title.de = Sonnenaufgang\r\n"
                                                        "1.de = Installieren\r\n"
                                                        "3.de = Handbuch\r\n"
                                                        "title.fr = Lever du soleil\r\n"
                                                        "2.fr = Visite\r\n");
        // Held by pointer because the directory exists only after the write above, too late for a
        // member initialiser.
        in.reset(new ScopedChdir(dir / "Sunrise"));
    }
    ScreenNames Load(const std::string& option = "") {
        std::vector<std::string> chosen;
        std::string problem;
        // Without an option the list stays empty, and the choice falls to the environment.
        if (!option.empty()) {
            EXPECT_TRUE(ParseLanguageOption(option, &chosen, &problem)) << problem;
        }
        return LoadScreenNames(kLines, ChosenLanguages(chosen));
    }

    TempDir dir;
    ScopedEnv language, all, messages, lang;
    std::unique_ptr<ScopedChdir> in;
};

TEST_F(ScreenNamesTest, LangPicksTheLanguageAndDefaultsFillIn) {
    EXPECT_EQ(Shown(Load()), "Sunrise|Install|Tour|Manual: index*");
    {
        ScopedEnv german("LANG", "de_DE.UTF-8");
        // Button 2 has no German name and takes the default "Tour", which is still authored and so
        // has no star.
        EXPECT_EQ(Shown(Load()), "Sonnenaufgang|Installieren|Tour|Handbuch");
    }
    {
        ScopedEnv french("LANG", "fr_FR.UTF-8");
        EXPECT_EQ(Shown(Load()), "Lever du soleil|Install|Visite|Manual: index*");
    }
}

TEST_F(ScreenNamesTest, LangOptionOverridesTheEnvironment) {
    ScopedEnv german("LANG", "de_DE.UTF-8");
    // Button 3 stays derived although LANG is German: the option replaces the environment's
    // language and does not merely go before it.
    EXPECT_EQ(Shown(Load("fr")), "Lever du soleil|Install|Visite|Manual: index*");
    // A list: each name in the first language that has it.
    EXPECT_EQ(Shown(Load("fr:de")), "Lever du soleil|Installieren|Visite|Handbuch");
}

TEST_F(ScreenNamesTest, TheConfigurationsButtonsAreNamed) {
    CLaunchConfig config;
    // The count limits which entries are named; at zero, below, only the title is left.
    config.m_nButtons = 2;
    std::strcpy(config.m_aButtons[0].szProgram, "INSTALL\\SETUP.EXE");
    std::strcpy(config.m_aButtons[1].szProgram, "TOUR\\TOUR.EXE");
    EXPECT_EQ(Shown(LoadScreenNames(config, {"de"})), "Sonnenaufgang|Installieren|Tour");
    config.m_nButtons = 0;
    EXPECT_EQ(Shown(LoadScreenNames(config, {})), "Sunrise");
}

TEST_F(ScreenNamesTest, WithoutANamesFileEveryNameIsDerived) {
    // Writing another file creates the directory without a names file in it. The title is then
    // derived from the directory's own name.
    WriteFileBytes(dir / "OLD_DISC/FILES/BRINO.INI", "");
    ScopedChdir old(dir / "OLD_DISC");
    EXPECT_EQ(Shown(Load()), "Old Disc*|Install: setup*|Tour*|Manual: index*");
}

TEST(ChooseScreenNamesTest, NamesBeyondTheButtonsAreUnusedAndButtonsBeyondTenDerived) {
    // Index 4 is the fifth button: unused when there is one program line, picked up when there are
    // twelve.
    NamesFile file;
    file.buttons[4][""] = "Five";
    std::vector<std::string> lines(12, "GO.EXE");
    const ScreenNames n = ChooseScreenNames(file, {}, {"A.EXE"}, "T");
    EXPECT_EQ(Shown(n), "T*|A*");
    const ScreenNames many = ChooseScreenNames(file, {}, lines, "T");
    ASSERT_EQ(many.buttons.size(), 12u);
    EXPECT_EQ(many.buttons[4].name, "Five");
    EXPECT_EQ(many.buttons[11].name, "Go");
}

} // namespace
