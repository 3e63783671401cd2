/*
 * Carries names between a Project and the names file of a data directory. For a build,
 * AddNamesFile converts the project with NamesOfProject, warns about buttons that some readers
 * will hear under a derived name, and appends the file to the list of outputs. For unpacking,
 * UnpackNames reads the file and fills the names of a Project whose buttons are already in place.
 * Project counts buttons from 1 in its language tables, NamesFile from 0, and the language code ""
 * stands for the default name.
 */
#include "tools/brino-make/ProjectNames.h"

#include "launcher/core/DerivedNames.h"
#include "launcher/core/NameText.h"
#include "platform/DosPath.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace {

// Only `a` is folded, so `b` must be given in lower case; "BRINO.NAM" matches "brino.nam", but
// never the other way round.
bool SameNameNoCase(const std::string& a, const char* b) {
    const std::string lower(b);
    if (a.size() != lower.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != lower[i])
            return false;
    return true;
}

// The names file in `outDir`, found as the launcher finds it (names in any
// case), or an empty path.
fs::path NamesFileIn(const fs::path& outDir) {
    std::error_code ec;
    // With the error code, a directory that does not exist yet gives an empty loop and so an empty
    // path, not an exception.
    for (const fs::directory_entry& files : fs::directory_iterator(outDir, ec)) {
        if (!SameNameNoCase(files.path().filename().string(), "files") || !files.is_directory(ec))
            continue;
        for (const fs::directory_entry& file : fs::directory_iterator(files.path(), ec))
            if (SameNameNoCase(file.path().filename().string(), "brino.nam"))
                return file.path();
    }
    return fs::path();
}

// `k` counts from 0, while DeriveButtonName gets the number people see, hence the + 1. The program
// path is held as single-byte text and has to be converted first.
std::string Derived(const Project& project, size_t k) {
    return DeriveButtonName(DataTextToUtf8(project.buttons[k].program), static_cast<int>(k) + 1);
}

} // namespace

NamesFile NamesOfProject(const Project& project) {
    NamesFile names;
    if (!project.title.empty())
        names.title[""] = project.title;
    // Buttons from kNamedButtons on have no slot in the names file, so their names are dropped.
    for (size_t k = 0; k < project.buttons.size() && k < size_t(kNamedButtons); ++k)
        if (!project.buttons[k].name.empty())
            names.buttons[k][""] = project.buttons[k].name;
    for (const auto& [code, language] : project.languages) {
        if (!language.title.empty())
            names.title[code] = language.title;
        // Button 1 goes to index 0. The range check keeps n - 1 inside the slots even if a Project
        // was not filled by ReadProjectFile, which makes its own check.
        for (const auto& [n, name] : language.buttons)
            if (n >= 1 && n <= kNamedButtons)
                names.buttons[n - 1][code] = name;
    }
    return names;
}

void AddNamesFile(const Project& project, const fs::path& outDir, std::vector<DataDirFile>* pFiles,
                  std::vector<std::string>* pWarnings) {
    const NamesFile names = NamesOfProject(project);
    if (names.Empty()) {
        const fs::path kept = NamesFileIn(outDir);
        if (!kept.empty())
            pWarnings->push_back(kept.string() +
                                 " is kept from before: the project names nothing, so the "
                                 "launcher shows the names it holds; delete it for names made "
                                 "from the programs");
        return;
    }
    const size_t nButtons = std::min(project.buttons.size(), size_t(kNamedButtons));
    // Found out in a pass of its own, since the warnings for the first buttons depend on the later
    // ones. If only the title is named, no button gets a warning; if button 2 alone has a name,
    // buttons 1 and 3 do.
    bool bAnyButton = false;
    for (size_t k = 0; k < nButtons; ++k)
        bAnyButton = bAnyButton || !names.buttons[k].empty();
    for (size_t k = 0; k < nButtons; ++k) {
        const auto& byLanguage = names.buttons[k];
        const std::string button = project.file + ": button " + std::to_string(k + 1);
        // Without a default name the first key is a real language code, so begin() can be quoted
        // in the message.
        if (!byLanguage.empty() && byLanguage.count("") == 0)
            pWarnings->push_back(button + " has a name only in " + byLanguage.begin()->first +
                                 (byLanguage.size() > 1 ? " and others" : "") +
                                 ": other readers hear \"" + Derived(project, k) + "\"");
        else if (bAnyButton && byLanguage.empty())
            pWarnings->push_back(button + " has no name: screen readers say \"" +
                                 Derived(project, k) + "\"");
    }
    DataDirFile file;
    file.dosPath = NAMES_FILE;
    const std::string text = NamesFileText(names);
    file.bytes.assign(text.begin(), text.end());
    pFiles->push_back(file);
}

// The current directory must be the data directory, and p->buttons must be filled already, since
// its size limits which button names are taken over.
bool UnpackNames(Project* p, std::vector<std::string>* pProblems) {
    std::error_code ec;
    const fs::path file = ResolveDosPath(NAMES_FILE);
    // symlink_status looks at the link itself, so a link whose target is missing is checked as
    // well.
    if (fs::exists(fs::symlink_status(file, ec))) {
        const fs::path home = fs::weakly_canonical(fs::current_path(ec), ec);
        // Links are resolved on both sides before comparing. With the data in /d/game, a file that
        // resolves to /d/other/x gives "../other/x", whose first component is "..", and is refused
        // before anything in the Project changes.
        const fs::path rel =
            fs::weakly_canonical(fs::absolute(file, ec), ec).lexically_relative(home);
        if (rel.empty() || *rel.begin() == "..") {
            pProblems->push_back(std::string("names file '") + NAMES_FILE +
                                 "' lies outside the data directory: not read");
            return false;
        }
    }
    NamesFile names;
    std::vector<std::string> ignored; // brino-check names them; the good lines still count
    ReadNamesFile(&names, &ignored);
    const auto by = [](const std::map<std::string, std::string>& m, const std::string& code) {
        const auto it = m.find(code);
        return it != m.end() ? it->second : std::string();
    };
    p->title = by(names.title, "");
    for (size_t k = 0; k < p->buttons.size() && k < size_t(kNamedButtons); ++k)
        p->buttons[k].name = by(names.buttons[k], "");
    // Names already in the Project are replaced, not merged.
    p->languages.clear();
    for (const std::string& code : names.Languages()) {
        ProjectLanguage language;
        language.title = by(names.title, code);
        for (size_t k = 0; k < p->buttons.size() && k < size_t(kNamedButtons); ++k)
            if (!by(names.buttons[k], code).empty())
                language.buttons[static_cast<int>(k) + 1] = by(names.buttons[k], code);
        // A language that names only buttons this project does not have would leave an empty
        // table, so it is skipped.
        if (!language.title.empty() || !language.buttons.empty())
            p->languages[code] = language;
    }
    return true;
}
