// The names the screen gives itself and its buttons (for screen readers and
// tools): each authored name in the first of the reader's languages the
// names file holds it in, else the file's default name, else the derived
// one (DerivedNames.h). Every name is UTF-8 and never empty.
#pragma once

#include "launcher/core/LaunchConfig.h"
#include "launcher/core/NamesFile.h"

#include <string>
#include <vector>

struct ScreenNames {
    struct Button {
        std::string name;
        bool bAuthored = false; // from the names file, not derived
    };
    std::string title;
    bool bTitleAuthored = false;
    std::vector<Button> buttons; // one per program line, in order
};

// The names for `programLines` (the buttons' lines as the configuration
// holds them, in data text), from `file` (empty when there is none) in
// `languages` (best first); `derivedTitle` serves when no title is
// authored.
ScreenNames ChooseScreenNames(const NamesFile& file, const std::vector<std::string>& languages,
                              const std::vector<std::string>& programLines,
                              const std::string& derivedTitle);

// The launcher's names, in the data directory that is the current
// directory: NAMES_FILE read there when it exists, the title derived from
// the disc or the folder. A names file with faults gives what it holds
// rightly and an unreadable one none: names never stop the launcher, and
// brino-check tells the author what is wrong.
ScreenNames LoadScreenNames(const std::vector<std::string>& programLines,
                            const std::vector<std::string>& languages);

// The same for the buttons `config` read (at most MAX_BUTTONS).
ScreenNames LoadScreenNames(const CLaunchConfig& config, const std::vector<std::string>& languages);
