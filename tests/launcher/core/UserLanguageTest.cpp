// The user's languages: locale names to languages, the POSIX variables'
// order, and --lang's values.
#include "launcher/core/UserLanguage.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

using Languages = std::vector<std::string>;

// A language is two or three letters, given back in lower case: "DE_de" gives "de" and "fil_PH"
// gives "fil", while "d", "deut_DE" and "de1" give an empty string, as do the "C" and "POSIX"
// locales.
TEST(UserLanguageTest, LocaleNamesGiveTheirLanguage) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "de"},
        {"de", "de"},
        {"pt-BR", "pt"},
        {"sr_RS@latin", "sr"},
        {"fil_PH", "fil"},
        {"DE_de", "de"},
        {"en_US.ISO-8859-1", "en"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"d", ""},
        {"deut_DE", ""},
        {"12", ""},
        {"de1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

// The first non-empty of lcAll, lcMessages and lang decides the locale. The languages listed in
// `language` go ahead of that locale's own, each kept once: "fr:es_ES:fr" with "de_DE" gives fr,
// es, de. A C locale empties the result even when `language` names something.
TEST(UserLanguageTest, EnvironmentIsRankedAsTheCLibraryRanksIt) {
    const struct {
        const char *language, *lcAll, *lcMessages, *lang;
        Languages expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de"}},
        {nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", {"fr"}},
        {nullptr, "it_IT", "fr_FR", "de_DE", {"it"}},
        {nullptr, "", "", "de_DE", {"de"}}, // empty counts as unset
        {"fr:es_ES:fr", nullptr, nullptr, "de_DE", {"fr", "es", "de"}},
        {"fr", nullptr, nullptr, "C.UTF-8", {}}, // C: no language at all
        {"fr", nullptr, nullptr, nullptr, {}},   // no locale is C
        {nullptr, "POSIX", nullptr, "de_DE", {}},
        {"", nullptr, nullptr, "nl_NL", {"nl"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguagesFromEnvironment(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lang ? c.lang : "-");
}

TEST(UserLanguageTest, SystemLanguagesReadTheEnvironment) {
    // LANGUAGE and LC_ALL are unset here because values from the tester's own environment would
    // outrank LC_MESSAGES.
    ScopedEnv language("LANGUAGE", "", true), all("LC_ALL", "", true),
        messages("LC_MESSAGES", "es_ES.UTF-8"), lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(SystemLanguages(), Languages{"es"});
    // With no languages given, the choice falls back to the system's.
    EXPECT_EQ(ChosenLanguages({}), Languages{"es"});
    EXPECT_EQ(ChosenLanguages({"fr"}), Languages{"fr"}); // --lang replaces them
}

// One bad item refuses the whole value: "de:" is refused for its empty last item instead of giving
// "de".
TEST(UserLanguageTest, LangOptionTakesLanguagesAndRefusesTheRest) {
    const struct {
        const char* text;
        Languages expected; // empty: refused
    } cases[] = {
        {"de", {"de"}},
        {"de_DE.UTF-8", {"de"}},
        {"pt-BR", {"pt"}},
        {"fr:de", {"fr", "de"}},
        {"fr,de,fr", {"fr", "de"}},
        {"", {}},
        {"german", {}},
        {"de:", {}},
        {"C", {}},
        {"../x", {}},
    };
    for (const auto& c : cases) {
        // The marker value shows whether a refused option leaves the caller's list as it was.
        Languages got{"untouched"};
        std::string problem;
        const bool ok = ParseLanguageOption(c.text, &got, &problem);
        EXPECT_EQ(ok, !c.expected.empty()) << c.text;
        if (ok) {
            EXPECT_EQ(got, c.expected) << c.text;
        } else {
            EXPECT_EQ(got, Languages{"untouched"}) << c.text;
            EXPECT_NE(problem.find("is not a language"), std::string::npos) << c.text;
        }
    }
}

} // namespace
