// The start files that `brino-make build --start-files` writes at the root
// of a data directory, for media that no longer start programs on their own:
//   autorun.inf     Windows discs: open= the launcher, its icon, a label;
//   autorun.sh      Linux desktops offer to run it when the medium is
//                   mounted: starts the launcher on the medium's data, an
//                   installed `brino` first, else one shipped on the medium;
//   START HERE.txt  for people who open the folder by hand.
// The title is the only outside text that goes into them; it is cleaned of
// control characters and never reaches the shell script, so a project
// cannot make autorun.sh run anything but the launcher.
#pragma once

#include <filesystem>
#include <string>

namespace startfiles {

// The three names, as written at the root.
extern const char* const kAutorunInf;
extern const char* const kAutorunSh;
extern const char* const kStartHere;

// The files' contents. `title` names the medium to people (autorun.inf's
// action, the note's heading), `label` is the disc's label in autorun.inf
// (empty: the title). Each is cleaned: control characters and bytes that are
// not UTF-8 left out, outer blanks trimmed, at most 64 characters (never cut
// inside one); nothing left gives "Brino".
std::string AutorunInf(const std::string& title, const std::string& label = std::string());
std::string AutorunSh();
std::string StartHereNote(const std::string& title);

// Writes the three files into `dir` (which must exist), each replaced only
// once written whole through a new scratch file; autorun.sh is made
// executable. False with `error`
// naming the file and the reason when one cannot be written.
bool WriteStartFiles(const std::filesystem::path& dir, const std::string& title,
                     std::string& error);
bool WriteStartFiles(const std::filesystem::path& dir, const std::string& title,
                     const std::string& label, std::string& error);

} // namespace startfiles
