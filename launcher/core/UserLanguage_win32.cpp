// The user's language on Windows: the language of the user interface, as
// its ISO 639 name (Windows 2000 and later know both calls).
#include "launcher/core/UserLanguage.h"

#include <windows.h>

std::vector<std::string> SystemLanguages() {
    const LANGID language = ::GetUserDefaultUILanguage();
    char name[16] = {};
    if (::GetLocaleInfoA(MAKELCID(language, SORT_DEFAULT), LOCALE_SISO639LANGNAME, name,
                         sizeof name) == 0)
        return std::vector<std::string>();
    const std::string code = LanguageOfLocale(name);
    return code.empty() ? std::vector<std::string>() : std::vector<std::string>{code};
}
