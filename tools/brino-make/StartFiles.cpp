// The start files' texts and their writing. autorun.inf and the note use
// CR LF line ends, which every Windows editor shows right; autorun.sh uses
// LF, as the shell needs. autorun.sh finds the medium from its own path
// ($0), since desktops differ in the directory they run it from, and quotes
// every path: mount points often hold blanks.
#include "tools/brino-make/StartFiles.h"

#include <fstream>
#include <system_error>

namespace startfiles {

const char* const kAutorunInf = "autorun.inf";
const char* const kAutorunSh = "autorun.sh";
const char* const kStartHere = "START HERE.txt";

namespace {

// People read the title; no control character (a line break above all)
// may reach the files, and a label longer than a line helps no one.
std::string CleanTitle(const std::string& title) {
    std::string clean;
    for (char c : title) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F)
            clean += c;
    }
    size_t first = clean.find_first_not_of(' ');
    size_t last = clean.find_last_not_of(' ');
    clean = first == std::string::npos ? "" : clean.substr(first, last - first + 1);
    if (clean.size() > 64)
        clean.resize(64);
    return clean.empty() ? "Brino" : clean;
}

std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Writes `text` to a scratch name beside `target`, then renames it over
// `target`, so a file is either the old one or the whole new one.
bool WriteWhole(const std::filesystem::path& target, const std::string& text, std::string& error) {
    std::filesystem::path scratch = target;
    scratch += ".part";
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(scratch, ignored);
            error = "cannot write " + target.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(scratch, target, ec);
    if (ec) {
        std::filesystem::remove(scratch, ec);
        error = "cannot write " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

std::string AutorunInf(const std::string& title) {
    const std::string t = CleanTitle(title);
    return CrLf("[autorun]\n"
                "open=brino.exe\n"
                "icon=brino.exe,0\n"
                "label=" +
                t +
                "\n"
                "action=Start " +
                t + "\n");
}

std::string AutorunSh() {
    return "#!/bin/sh\n"
           "# Linux desktops offer to run this file when the medium is mounted. It\n"
           "# starts the launcher on this medium's data and runs nothing else: the\n"
           "# brino installed on this computer where there is one, else the one on\n"
           "# the medium.\n"
           "here=$(CDPATH= cd -- \"$(dirname -- \"$0\")\" && pwd) || exit 1\n"
           "if command -v brino >/dev/null 2>&1; then\n"
           "    exec brino \"$here\"\n"
           "fi\n"
           "if [ -x \"$here/brino\" ]; then\n"
           "    exec \"$here/brino\" \"$here\"\n"
           "fi\n"
           "echo \"autorun.sh: no launcher found: install the brino package, then run:"
           " brino '$here'\" >&2\n"
           "exit 1\n";
}

std::string StartHereNote(const std::string& title) {
    const std::string t = CleanTitle(title);
    return CrLf(t + "\n" + std::string(t.size(), '=') +
                "\n"
                "\n"
                "This medium opens with a launcher screen: a picture with buttons.\n"
                "Click a button, or press its number key, to start what it names.\n"
                "If the screen did not appear on its own, start it by hand:\n"
                "\n"
                "On Windows   open brino.exe in this folder.\n"
                "On Linux     open autorun.sh in this folder (file managers offer to\n"
                "             run it), or type in a terminal, with this folder's path:\n"
                "                 brino \"/path/of/this/folder\"\n"
                "             The launcher comes with the brino package.\n");
}

bool WriteStartFiles(const std::filesystem::path& dir, const std::string& title,
                     std::string& error) {
    if (!WriteWhole(dir / kAutorunInf, AutorunInf(title), error) ||
        !WriteWhole(dir / kAutorunSh, AutorunSh(), error) ||
        !WriteWhole(dir / kStartHere, StartHereNote(title), error))
        return false;
    std::error_code ec;
    using std::filesystem::perms;
    std::filesystem::permissions(dir / kAutorunSh,
                                 perms::owner_all | perms::group_read | perms::group_exec |
                                     perms::others_read | perms::others_exec,
                                 ec);
    if (ec) {
        error = "cannot make " + (dir / kAutorunSh).string() + " executable: " + ec.message();
        return false;
    }
    return true;
}

} // namespace startfiles
