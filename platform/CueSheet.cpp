// The cue sheet's FILE and first TRACK (see CueSheet.h).

#include "platform/CueSheet.h"

#include <cctype>
#include <sstream>

namespace {

// Scans the sheet line by line until the first TRACK, which settles the result: the FILE line
// before it gives the name and type, the TRACK line the sector size. Keywords, file type and mode
// are upper-cased before they are compared, so their case does not matter. The answer is built in
// a local CueTrack and copied out on success alone, so a failed parse leaves the caller's track as
// it was.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The FILE line's name: quoted (spaces allowed) or the next word.
bool ReadFileName(std::istringstream& line, std::string* pName) {
    // Blanks must go first, or peek would not see the quote. An unclosed quote takes the rest of
    // the line, so reading the type after it fails and the sheet is refused.
    line >> std::ws;
    if (line.peek() == '"') {
        line.get();
        std::getline(line, *pName, '"');
        return !line.fail();
    }
    return static_cast<bool>(line >> *pName);
}

bool PlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20)
            return false;
    return true;
}

} // namespace

bool ParseCueSheet(const std::string& text, CueTrack* pTrack, std::string* pError) {
    if (text.size() > kMaxCueSheetBytes) {
        *pError = "the cue sheet is too large to be one";
        return false;
    }
    CueTrack track;
    std::string fileType;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // The >> operator counts a carriage return as blank, so CRLF sheets read the same; a blank
        // line yields no keyword and is skipped.
        std::istringstream line(raw);
        std::string keyword;
        if (!(line >> keyword))
            continue;
        keyword = Upper(keyword);
        // Once a name is held, a later FILE line matches neither branch and is passed over.
        if (keyword == "FILE" && track.binName.empty()) {
            if (!ReadFileName(line, &track.binName) || !(line >> fileType)) {
                *pError = "the cue sheet's FILE line names no file and type";
                return false;
            }
            if (!PlainName(track.binName)) {
                *pError =
                    "the cue sheet's FILE is not a plain file name beside it: " + track.binName;
                return false;
            }
        } else if (keyword == "TRACK") {
            std::string number, mode;
            // The number is read only to reach the mode: "01 mode1/2352" gives a sector size of
            // 2352.
            line >> number >> mode;
            if (track.binName.empty()) {
                *pError = "the cue sheet has a TRACK before any FILE";
                return false;
            }
            if (Upper(fileType) != "BINARY") {
                *pError = "the cue sheet's data file is not BINARY";
                return false;
            }
            mode = Upper(mode);
            if (mode == "MODE1/2048")
                track.nSectorSize = 2048;
            else if (mode == "MODE1/2352" || mode == "MODE2/2352")
                track.nSectorSize = 2352;
            else {
                *pError = "the cue sheet's first track is not a data track brino reads (" +
                          (mode.empty() ? std::string("no mode") : mode) + ")";
                return false;
            }
            *pTrack = track;
            return true;
        }
    }
    *pError = "the cue sheet names no FILE and TRACK";
    return false;
}
