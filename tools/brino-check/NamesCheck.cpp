/*
 * Works out the title and button names, gathers warnings about them, and renders the result as
 * JSON or text. CheckNames reads the names file, hands it with the program lines of the buttons to
 * ChooseScreenNames, then goes through the file's entries again for the warnings. NamesJson and
 * PrintNamesText only read the finished NamesReport, so CheckNames has to run first. The
 * DataCheckReport is taken as const, so nothing found here becomes one of its problems.
 */
#include "tools/brino-check/NamesCheck.h"

#include "launcher/core/DerivedNames.h"
#include "launcher/core/NameText.h"
#include "platform/PrintableText.h"

#include <cstdio>

namespace {

const char* Source(bool bAuthored) {
    return bAuthored ? "authored" : "derived";
}

// Names are UTF-8; whatever is not is shown byte by byte rather than lost.
nlohmann::ordered_json NameJson(const std::string& name) {
    // The test searches the wording of NameProblem's message, so that message must keep the text
    // "UTF-8"; a name with some other problem is still passed on unchanged.
    return NameProblem(name).find("UTF-8") == std::string::npos ? nlohmann::ordered_json(name)
                                                                : toolkit::AnsiJson(name);
}

std::string Listed(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& item : items)
        s += (s.empty() ? "" : ", ") + item;
    return s;
}

} // namespace

NamesReport CheckNames(const DataCheckReport& report, const std::vector<std::string>& languages,
                       const std::string& derivedTitle) {
    NamesReport r;
    r.languages = languages;
    NamesFile file;
    std::vector<std::string> problems;
    r.state = ReadNamesFile(&file, &problems);
    for (const std::string& p : problems)
        r.warnings.push_back(std::string(NAMES_FILE) + ": " + p);
    r.fileLanguages = file.Languages();
    // Only buttons that were really read have a program line; the index here is the button's index
    // in the warnings below.
    std::vector<std::string> lines;
    for (int k = 0; k < report.nButtonsRead; ++k)
        lines.push_back(report.config.m_aButtons[k].szProgram);
    r.names = ChooseScreenNames(file, languages, lines, derivedTitle);

    // Without a names file that was read, a missing title is no news, so only the button warnings
    // follow.
    if (r.state == NamesFileState::kRead && file.title.count("") == 0) {
        const bool bSome = !file.title.empty();
        r.warnings.push_back(std::string(NAMES_FILE) + " gives no " +
                             (bSome ? "default title" : "title") + ": screen readers say \"" +
                             derivedTitle + "\"" + (bSome ? " in the other languages" : ""));
    }
    // Both bounds matter: lines may be shorter or longer than the fixed number of buttons the
    // names file can name.
    for (size_t k = 0; k < lines.size() && k < size_t(kNamedButtons); ++k) {
        const auto& byLanguage = file.buttons[k];
        if (byLanguage.count("") != 0)
            continue;
        // Buttons count from 1 for people, so index 0 is derived as button 1.
        const std::string derived =
            DeriveButtonName(DataTextToUtf8(lines[k]), static_cast<int>(k) + 1);
        std::vector<std::string> codes;
        for (const auto& entry : byLanguage)
            codes.push_back(entry.first);
        r.warnings.push_back(
            "button " + std::to_string(k + 1) +
            (codes.empty() ? " has no authored name: screen readers say \""
                           : " has a name only in " + Listed(codes) + ": other readers hear \"") +
            derived + "\"");
    }
    // Starts where the real buttons end: with 3 program lines, a name at index 3 gives "names
    // button 4, but there are 3 buttons".
    for (size_t k = lines.size(); k < size_t(kNamedButtons); ++k)
        if (!file.buttons[k].empty())
            r.warnings.push_back(std::string(NAMES_FILE) + " names button " +
                                 std::to_string(k + 1) + ", but there " +
                                 (lines.size() == 1
                                      ? "is 1 button"
                                      : "are " + std::to_string(lines.size()) + " buttons"));
    return r;
}

// ordered_json keeps keys in the order they are assigned, so moving these statements reorders the
// output.
nlohmann::ordered_json NamesJson(const NamesReport& r) {
    nlohmann::ordered_json names;
    // Null stands for an absent file and an unreadable one alike.
    names["file"] = r.state == NamesFileState::kRead ? nlohmann::ordered_json(NAMES_FILE)
                                                     : nlohmann::ordered_json(nullptr);
    names["languages"] = r.languages;
    names["fileLanguages"] = r.fileLanguages;
    names["title"] = NameJson(r.names.title);
    names["titleSource"] = Source(r.names.bTitleAuthored);
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    size_t nAuthored = r.names.bTitleAuthored ? 1 : 0;
    for (const ScreenNames::Button& b : r.names.buttons) {
        buttons.push_back({{"name", NameJson(b.name)}, {"source", Source(b.bAuthored)}});
        nAuthored += b.bAuthored ? 1 : 0;
    }
    names["buttons"] = buttons;
    // The title counts as one more name: with 3 buttons, 4 authored names give "authored", 0
    // "derived", and 1 to 3 "mixed".
    names["source"] = nAuthored == 0                            ? "derived"
                      : nAuthored == r.names.buttons.size() + 1 ? "authored"
                                                                : "mixed";
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (const std::string& w : r.warnings)
        warnings.push_back(NameJson(w));
    names["warnings"] = warnings;
    return names;
}

void PrintNamesText(const NamesReport& r) {
    auto text = [](const std::string& s) { return PrintableText(s); };
    const std::string from =
        r.state == NamesFileState::kRead
            ? std::string("from ") + NAMES_FILE +
                  (r.fileLanguages.empty() ? "" : " (also in " + Listed(r.fileLanguages) + ")")
            : std::string("derived (") +
                  (r.state == NamesFileState::kAbsent ? "no " : "unreadable ") + NAMES_FILE + ")";
    // The temporary string from Listed lives until the whole printf call ends, so its c_str()
    // stays valid.
    std::printf("Names %s, for %s:\n", from.c_str(),
                r.languages.empty() ? "the default language" : Listed(r.languages).c_str());
    std::printf("  title             %s%s\n", text(r.names.title).c_str(),
                r.names.bTitleAuthored ? "" : " (derived)");
    for (size_t k = 0; k < r.names.buttons.size(); ++k)
        std::printf("  button %-2zu         %s%s\n", k + 1, text(r.names.buttons[k].name).c_str(),
                    r.names.buttons[k].bAuthored ? "" : " (derived)");
    for (const std::string& w : r.warnings)
        std::printf("  warning: %s\n", text(w).c_str());
}
