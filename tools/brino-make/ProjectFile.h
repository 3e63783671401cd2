// The project file of brino-make (TOML): what a data directory is built from,
// read into a Project and written back from one.
//
// Decisions:
// - Every problem is collected, not only the first, each as
//   "FILE:LINE: [table] key: what is wrong" (or "FILE: ..." when no line
//   applies), so that an author fixes them in one round.
// - Unknown keys are refused: a misspelt optional key would otherwise be
//   ignored without a word.
// - Text that goes into the configuration file (the pak, sound and program
//   paths) is single-byte there; TOML is UTF-8. Characters up to U+00FF
//   become the byte of the same value (Latin-1, which the usual Western
//   code page shares for letters), anything beyond is refused; writing a
//   project file escapes bytes from 0x80 as \u00XX, so unpacking and
//   building again gives the same bytes.
// - Frame patterns and sound sources are relative to the project file, and
//   the pak and sound paths relative to the data directory; an absolute
//   path or a ".." component is refused, so a project writes and reads only
//   inside its two directories. Programs are the author's and are not
//   touched; their paths are only written into the configuration.
// - `area2` defaults to `area`; [-1, -1, -1, -1] is the area no click hits.
// - Buttons are counted from 1 in messages, as the keys and people count
//   them.
// - The optional [start-files] table holds the title and the disc label of
//   the start files, UTF-8 as written; the start files clean them.
// - Names (the screen's `title` in [launcher], each button's `name`, and
//   [names.LANGUAGE] tables with `title` and button numbers as keys) go to
//   the data's names file as written (UTF-8), so each must be a name that
//   file holds (launcher/core/NamesFile.h); an empty one is no name.
//   Language codes are two or three letters, kept in lower case.
#pragma once

#include "platform/WinTypes.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct ProjectSound {
    std::string source; // relative to the project directory, '/' separated
    std::string path;   // in the data directory, as the configuration holds it
};

// One [names.LANGUAGE] table: the names in that language.
struct ProjectLanguage {
    int line = 0;                       // of its header, for messages
    std::string title;                  // empty: none in this language
    std::map<int, std::string> buttons; // by button number, counted from 1
};

struct ProjectButton {
    std::string name; // the default name; empty: none
    int line = 0;     // of its [[button]] header, for messages
    std::vector<std::string> frames;
    RECT area{};
    RECT area2{};
    int areaLine = 0, area2Line = 0; // of their keys, for messages
    bool bArea2Given = false;        // written by the author, not the default
    std::string program;
};

struct Project {
    std::string file;          // the project file as named, for messages
    std::filesystem::path dir; // the directory holding it
    bool hasSize = false;
    int cxPicture = 0, cyPicture = 0;
    std::string pak;
    std::string method = "lz"; // stored | lz | deflate | smallest
    bool dither = false;
    std::vector<std::string> introFrames;
    int introPeriod = 0;
    ProjectSound introSound;
    int pressPeriod = 0;
    ProjectSound pressSound;
    std::vector<ProjectButton> buttons;
    // [start-files]: what `build --start-files` names the medium; empty: the
    // output folder's name, and the label the title.
    std::string startTitle, startLabel;
    std::string title;                                // the screen's default name; empty: none
    std::map<std::string, ProjectLanguage> languages; // [names.LANGUAGE], by code
};

// Reads `path`; false with every problem appended to `pProblems`.
bool ReadProjectFile(const std::string& path, Project* pProject,
                     std::vector<std::string>* pProblems);

// The project as TOML text, in the layout authors are shown.
std::string ProjectFileText(const Project& project);

// True when `path` stays inside the directory it is relative to: not
// absolute (no leading separator, no drive), no ".." component. Both
// separators count.
bool StaysInside(const std::string& path);
