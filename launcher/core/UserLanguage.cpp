/*
 * Reduces locale names to lower-case language codes and gathers them into lists in order of
 * preference, without repeats. The environment's values and the option's text both pass through
 * the same splitting and the same reading of a locale name. They differ on bad input: the
 * environment's unusable parts are dropped silently, while the option is refused as a whole. A
 * non-empty option replaces the system's languages rather than adding to them.
 */
#include "launcher/core/UserLanguage.h"

#include <algorithm>

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Skipping empty strings lets callers pass LanguageOfLocale() results unchecked; the first
// occurrence keeps its place.
void AddOnce(std::vector<std::string>* pList, const std::string& language) {
    if (!language.empty() && std::find(pList->begin(), pList->end(), language) == pList->end())
        pList->push_back(language);
}

// Splits at any of `separators`, keeping empty parts.
std::vector<std::string> Split(const std::string& text, const char* separators) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find_first_of(separators, start);
        // "de::fr" gives "de", "" and "fr", and an empty text gives one empty part.
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

std::string LanguageOfLocale(const std::string& locale) {
    size_t n = 0;
    while (n < locale.size() && IsAsciiLetter(locale[n]))
        ++n;
    // "C" has one letter and "german" six, so neither is a language here.
    if (n < 2 || n > 3)
        return std::string();
    // The letters must end the name or meet a separator: "de_DE.UTF-8" gives "de", but "de1" gives
    // nothing.
    if (n < locale.size() && std::string("_-.@").find(locale[n]) == std::string::npos)
        return std::string();
    std::string language = locale.substr(0, n);
    for (char& c : language)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return language;
}

std::vector<std::string> LanguagesFromEnvironment(const char* language, const char* lcAll,
                                                  const char* lcMessages, const char* lang) {
    const char* locale = "";
    // The first value that is set and not empty decides alone; later ones are not consulted.
    for (const char* value : {lcAll, lcMessages, lang})
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    std::vector<std::string> languages;
    const std::string name(locale);
    // No locale at all is the C locale.
    if (name.empty() || name == "C" || name == "POSIX" || name.compare(0, 2, "C.") == 0)
        return languages;
    // Reached only past the C locale test, so that locale switches the list off too. With
    // "fr:de_AT" and the locale "de_DE.UTF-8" the result is fr, de.
    if (language != nullptr)
        for (const std::string& part : Split(language, ":"))
            AddOnce(&languages, LanguageOfLocale(part));
    AddOnce(&languages, LanguageOfLocale(name));
    return languages;
}

bool ParseLanguageOption(const std::string& text, std::vector<std::string>* pLanguages,
                         std::string* pProblem) {
    std::vector<std::string> languages;
    for (const std::string& part : Split(text, ":,")) {
        const std::string language = LanguageOfLocale(part);
        // An empty part fails as well, so an empty text or a trailing comma is refused;
        // *pLanguages is then left unchanged.
        if (language.empty()) {
            *pProblem = "'" + part + "' is not a language (two or three letters: de, fr, pt_BR)";
            return false;
        }
        AddOnce(&languages, language);
    }
    *pLanguages = languages;
    return true;
}

std::vector<std::string> ChosenLanguages(const std::vector<std::string>& option) {
    return option.empty() ? SystemLanguages() : option;
}
