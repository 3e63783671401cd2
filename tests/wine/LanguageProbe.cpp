// Prints the languages the Windows build picks names in, one line, ':'
// between them: with no argument the system's (the user interface's
// language), else as --lang ARG would give them. Run by the wine.language
// test under Wine with LANG set, which Wine takes as the interface language.
#include "launcher/core/UserLanguage.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> option;
    std::string problem;
    if (argc > 1 && !ParseLanguageOption(argv[1], &option, &problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }
    std::string line;
    for (const std::string& language : ChosenLanguages(option))
        line += (line.empty() ? "" : ":") + language;
    std::printf("%s\n", line.c_str());
    return 0;
}
