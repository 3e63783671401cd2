// Names for data without a names file (older discs), made from what the
// data holds: a button's name from its program line, the screen's title
// from the disc's volume label or the data folder's name. All text is
// UTF-8 in and out.
//
// Rules for a program line (trimmed):
// - A link (http://, https://, mailto:, any case) gives its host in lower
//   case, without user, password or port ("www.example.com"); mailto gives
//   the address without its query.
// - A path gives its file's name without the extension ("SETUP.EXE":
//   "Setup"), after the name of the folder it lies in when there is one
//   ("MANUAL\INDEX.HTM": "Manual: index"). The folder is left out when it
//   has the file's name (TOUR\TOUR.EXE: "Tour"); folders that say nothing
//   (BIN, EXE, PROGRAM, PROGRAMS, FILES, DATA, DOS, WIN, WIN16, WIN32,
//   WINDOWS), ".", ".." and a drive are passed over for the one above.
// - Underscores become spaces and runs of blanks one space; a part written
//   in capitals only, as on old discs, is put in lower case (ASCII and
//   Latin-1 letters; other scripts are kept as written); the name's first
//   letter is a capital. Control characters are dropped.
// - Nothing left (an empty line, a bare "\"): "Button N".
// - A name is cut at a character to kMaxNameBytes.
// Titles get the same cleaning, with a capital for each word of a label in
// capitals only ("SUNRISE_DEMO": "Sunrise Demo"); with neither label nor
// folder name the title is "Brino".
#pragma once

#include <string>

struct DiscFolder;

// The derived name of button `nButton` (counted from 1) whose program line,
// as UTF-8, is `line`.
std::string DeriveButtonName(const std::string& line, int nButton);

// The derived title from a volume label (may be empty) and a folder's name.
std::string DeriveTitle(const std::string& label, const std::string& folder);

// The derived title of data unpacked from a disc: its label, else the name
// of its data folder when that is not the disc's own (cache) folder.
std::string DeriveDiscTitle(const DiscFolder& disc);

// The derived title of the data directory that is the current directory:
// the label of the disc it was unpacked from (platform/DiscCache.h), else
// the folder's name.
std::string DeriveCurrentTitle();
