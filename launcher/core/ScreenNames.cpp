/*
 * Chooses the title and button names, taking authored ones from the names file and deriving the
 * rest. The LoadScreenNames overload for a configuration collects the program lines and calls the
 * other, which reads the file and passes everything to ChooseScreenNames.
 */
#include "launcher/core/ScreenNames.h"

#include "launcher/core/DerivedNames.h"
#include "launcher/core/NameText.h"

namespace {

// The name in the first of `languages` that has one, else the default;
// null when neither is there.
const std::string* Pick(const std::map<std::string, std::string>& byLanguage,
                        const std::vector<std::string>& languages) {
    // The caller's order decides, and codes must match the stored lower-case ones exactly. Each
    // name is picked separately, so a German title can stand beside a default button name.
    for (const std::string& language : languages) {
        const auto it = byLanguage.find(language);
        if (it != byLanguage.end())
            return &it->second;
    }
    const auto it = byLanguage.find(std::string());
    return it != byLanguage.end() ? &it->second : nullptr;
}

} // namespace

ScreenNames ChooseScreenNames(const NamesFile& file, const std::vector<std::string>& languages,
                              const std::vector<std::string>& programLines,
                              const std::string& derivedTitle) {
    ScreenNames names;
    if (const std::string* title = Pick(file.title, languages)) {
        names.title = *title;
        names.bTitleAuthored = true;
    } else {
        names.title = derivedTitle;
    }
    for (size_t k = 0; k < programLines.size(); ++k) {
        ScreenNames::Button button;
        // There may be more program lines than the file has slots; lines past kNamedButtons are
        // derived without indexing the array.
        const std::string* name =
            k < static_cast<size_t>(kNamedButtons) ? Pick(file.buttons[k], languages) : nullptr;
        if (name != nullptr) {
            button.name = *name;
            button.bAuthored = true;
        } else {
            button.name =
                DeriveButtonName(DataTextToUtf8(programLines[k]), static_cast<int>(k) + 1);
        }
        names.buttons.push_back(button);
    }
    return names;
}

ScreenNames LoadScreenNames(const std::vector<std::string>& programLines,
                            const std::vector<std::string>& languages) {
    NamesFile file;
    std::vector<std::string> ignored;
    // Neither the state nor the problems are used: whatever was not read stays empty in file and
    // is derived.
    ReadNamesFile(&file, &ignored);
    return ChooseScreenNames(file, languages, programLines, DeriveCurrentTitle());
}

ScreenNames LoadScreenNames(const CLaunchConfig& config,
                            const std::vector<std::string>& languages) {
    std::vector<std::string> lines;
    for (int k = 0; k < config.m_nButtons && k < MAX_BUTTONS; ++k)
        lines.push_back(config.m_aButtons[k].szProgram);
    return LoadScreenNames(lines, languages);
}
