// brino-check's view of the names: which names the launcher would give its
// screen and buttons (for screen readers), where each comes from, and
// warnings for the author: lines of the names file it leaves out, buttons
// without an authored name, names for buttons there are not. Warnings never
// change the exit status: the launcher runs the same with or without names.
#pragma once

#include "launcher/core/ScreenNames.h"
#include "tools/ToolKit.h"
#include "tools/brino-check/DataCheck.h"

#include <string>
#include <vector>

struct NamesReport {
    NamesFileState state = NamesFileState::kAbsent;
    std::vector<std::string> languages;     // asked for, best first
    std::vector<std::string> fileLanguages; // the names file has names in
    ScreenNames names;
    std::vector<std::string> warnings;
};

// The names of the data directory that is the current directory, for the
// buttons `report` read, in `languages`; `derivedTitle` serves when the
// title is not authored.
NamesReport CheckNames(const DataCheckReport& report, const std::vector<std::string>& languages,
                       const std::string& derivedTitle);

// {"file", "languages", "fileLanguages", "title", "titleSource", "buttons":
// [{"name", "source"}], "source", "warnings"}.
nlohmann::ordered_json NamesJson(const NamesReport& names);

// The names block of the text report, every text made printable.
void PrintNamesText(const NamesReport& names);
