// The names file: the screen's title and each button's name, for screen
// readers and tools, optionally in several languages. An optional UTF-8 text
// file beside the configuration, "FILES\BRINO.NAM":
//
//   # Names for screen readers and tools.
//   title = Sunrise Demo
//   1 = Install
//   2 = Take the tour
//   title.de = Sunrise-Demo
//   1.de = Installieren
//
// One "KEY = NAME" a line. KEY is `title` or a button's number, 1 to 10 as
// people and messages count the buttons, optionally followed by a dot and a
// language code (two or three letters, ISO 639: de, fr, fil). Without a
// language the name is the default one, used where no name in the reader's
// language is given. The configuration file is never touched: data without
// a names file runs unchanged, with names made up from what it holds.
//
// Decisions (the file is outside input, like everything in the data):
// - A file larger than kMaxNamesFileBytes is refused whole.
// - A UTF-8 byte-order mark at the start is skipped; lines end with LF or
//   CR LF. Blank lines and lines whose first non-blank is '#' are comments.
// - Blanks (space, tab) around the key and the name are dropped; a tab
//   inside a name becomes a space.
// - A line is refused, with its number and the reason, and the rest of the
//   file read on, when it is not valid UTF-8, holds any other control
//   character (a lone CR included), has no '=', has a key that is not one of
//   the above (so a file written for a later version still gives what this
//   one knows), has an empty name or one longer than kMaxNameBytes (never
//   cut short), or repeats a key of an earlier line (the first one holds).
// - Keys and language codes are matched ignoring ASCII case; codes are kept
//   in lower case.
// - Numbers beyond the configuration's button count are kept here; the
//   callers use only the buttons there are (brino-check warns about them).
#pragma once

#include <map>
#include <string>
#include <vector>

// As many buttons as the configuration can hold.
const int kNamedButtons = 10;
const size_t kMaxNamesFileBytes = 64 * 1024;
const size_t kMaxNameBytes = 200;

// The names file, relative to the current directory (the data directory).
extern const char* const NAMES_FILE;

struct NamesFile {
    // Each name by language: "" is the default, else a lower-case code.
    std::map<std::string, std::string> title;
    std::map<std::string, std::string> buttons[kNamedButtons];

    bool Empty() const;
    // Every language that has some name, in order, the default ("") aside.
    std::vector<std::string> Languages() const;
};

// Reads the file's bytes into `pNames`, appending "line N: what" for each
// refused line to `pProblems`. False, with nothing read, when the file is
// refused whole.
bool ParseNamesFile(const std::string& bytes, NamesFile* pNames,
                    std::vector<std::string>* pProblems);

enum class NamesFileState {
    kAbsent,  // no names file: every name is derived
    kRead,    // read, perhaps with refused lines
    kRefused, // there, but unreadable or too large: every name is derived
};

// Reads NAMES_FILE from the current directory, its path resolved as the
// configuration's is. Problems are appended as for ParseNamesFile, plus one
// when the file cannot be read.
NamesFileState ReadNamesFile(NamesFile* pNames, std::vector<std::string>* pProblems);

// Why `name` cannot be written as a name ("" when it can): empty, longer
// than kMaxNameBytes, not valid UTF-8, a control character (tabs too), or a
// blank at either end (the reader would drop it).
std::string NameProblem(const std::string& name);

// Whether `code` is a language code as the file's keys take it: two or
// three ASCII letters.
bool IsLanguageCode(const std::string& code);

// The file's text for `names` (each name as NameProblem allows, each code
// as IsLanguageCode does), CR LF line ends for the editors of old systems:
// a comment saying what the file is, the default names, then each
// language's, buttons in order.
std::string NamesFileText(const NamesFile& names);
