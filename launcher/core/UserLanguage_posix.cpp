// The user's languages on POSIX systems: from the locale variables.
#include "launcher/core/UserLanguage.h"

#include <cstdlib>

std::vector<std::string> SystemLanguages() {
    return LanguagesFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                    std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}
