// The languages a person reads, to pick names in: lower-case ISO 639 codes
// ("de"), the most wanted first. An empty list means none is known; the
// default names serve then.
//
// Decisions:
// - A locale or language tag gives its language alone: de_DE.UTF-8,
//   de-DE and de@euro are all "de"; the names file holds languages, not
//   countries. C and POSIX name no language.
// - POSIX: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
//   empty is the locale, as the C library ranks them for messages; GNU's
//   LANGUAGE (a list, "fr:de") comes before it, as GNU programs honour it,
//   except when the locale is C or POSIX (or none is set, which is C).
// - Windows: the user's interface language.
// - --lang takes one language or several separated by ':' or ',' (each as a
//   locale or a tag), and replaces the system's; anything else in it is a
//   usage error, so a typing slip is never silently ignored.
#pragma once

#include <string>
#include <vector>

// The language of a locale name or language tag, or "" when it names none.
std::string LanguageOfLocale(const std::string& locale);

// From the POSIX variables (null when unset), as the decisions above say.
std::vector<std::string> LanguagesFromEnvironment(const char* language, const char* lcAll,
                                                  const char* lcMessages, const char* lang);

// This system's languages for the user running the program.
std::vector<std::string> SystemLanguages();

// Reads --lang's value. False, with *pProblem saying why, when some part of
// it is not a language.
bool ParseLanguageOption(const std::string& text, std::vector<std::string>* pLanguages,
                         std::string* pProblem);

// The languages to pick names in: `option` as ParseLanguageOption gave it
// when --lang was given (not empty), else the system's.
std::vector<std::string> ChosenLanguages(const std::vector<std::string>& option);
