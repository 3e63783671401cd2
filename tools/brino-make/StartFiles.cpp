// The start files' texts and their writing. autorun.inf and the note use
// CR LF line ends, which every Windows editor shows right; autorun.sh uses
// LF, as the shell needs. autorun.sh finds the medium from its own path
// ($0), since desktops differ in the directory they run it from, and quotes
// every path: mount points often hold blanks.
#include "tools/brino-make/StartFiles.h"

#include "platform/ScratchFile.h"

#include <cstring>

namespace startfiles {

const char* const kAutorunInf = "autorun.inf";
const char* const kAutorunSh = "autorun.sh";
const char* const kStartHere = "START HERE.txt";

namespace {

const size_t kTitleChars = 64;

// The length of the well-formed UTF-8 character at text[at].
size_t CharLength(const std::string& text, size_t at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

// People read the title; no control character (a line break above all)
// may reach the files, and a label longer than a line helps no one. The
// cut and the note's underline count characters, not bytes: a UTF-8
// character is kept whole or left out. Bytes that are not UTF-8 are left
// out too.
std::string CleanTitle(const std::string& title) {
    std::string clean;
    size_t nChars = 0;
    const size_t n = title.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(title[i]);
        size_t len = c < 0x80                ? 1
                     : c >= 0xC2 && c < 0xE0 ? 2
                     : c >= 0xE0 && c < 0xF0 ? 3
                     : c >= 0xF0 && c < 0xF5 ? 4
                                             : 0;
        unsigned cp = len == 1 ? c : len == 2 ? c & 0x1Fu : len == 3 ? c & 0x0Fu : c & 0x07u;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char t = i + k < n ? static_cast<unsigned char>(title[i + k]) : 0;
            if ((t & 0xC0) != 0x80) {
                len = 0;
                break;
            }
            cp = (cp << 6) | (t & 0x3Fu);
        }
        const bool wellFormed = (len == 3 && cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) ||
                                (len == 4 && cp >= 0x10000 && cp <= 0x10FFFF) || len == 1 ||
                                len == 2;
        if (len == 0 || !wellFormed) {
            ++i; // not UTF-8: the byte is left out
            continue;
        }
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        if (!control && !(nChars == 0 && cp == ' ')) {
            clean.append(title, i, len);
            ++nChars;
        }
        i += len;
    }
    // Trailing blanks, then the cut; then blanks the cut left at the end.
    auto trimEnd = [&clean, &nChars]() {
        while (!clean.empty() && clean.back() == ' ') {
            clean.pop_back();
            --nChars;
        }
    };
    trimEnd();
    if (nChars > kTitleChars) {
        size_t at = 0;
        for (size_t k = 0; k < kTitleChars; ++k)
            at += CharLength(clean, at);
        clean.resize(at);
        nChars = kTitleChars;
        trimEnd();
    }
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

// Writes `text` to a new scratch file beside `target` (see ScratchFile.h),
// then renames it over `target`, so a file is either the old one or the
// whole new one, and nothing already under the scratch name is followed.
bool WriteWhole(const std::filesystem::path& target, const std::string& text, bool executable,
                std::string& error) {
    int err = 0;
    if (!WriteFileWhole(target.string(), text.data(), text.size(), executable, &err)) {
        error = "cannot write " + target.string() + ": " + std::strerror(err);
        return false;
    }
    return true;
}

} // namespace

std::string AutorunInf(const std::string& title, const std::string& label) {
    const std::string t = CleanTitle(title);
    return CrLf("[autorun]\n"
                "open=brino.exe\n"
                "icon=brino.exe,0\n"
                "label=" +
                CleanTitle(label.empty() ? title : label) +
                "\n"
                "action=Start " +
                t + "\n");
}

// The medium's directory comes from $0 by parameter expansion alone: a
// command substitution drops trailing newlines, so a mount point whose
// name ends in one would become another directory; the one substitution
// left (cd and pwd) keeps them behind a guard character. PATH is searched
// by hand for absolute entries only: "." or an empty entry would find a
// brino in the directory the desktop started the script in, which may be
// the medium itself.
std::string AutorunSh() {
    return "#!/bin/sh\n"
           "# Linux desktops offer to run this file when the medium is mounted. It\n"
           "# starts the launcher on this medium's data and runs nothing else: the\n"
           "# brino installed on this computer where there is one, else the one on\n"
           "# the medium.\n"
           "case $0 in\n"
           "*/*) dir=${0%/*} ;;\n"
           "*) dir=. ;;\n"
           "esac\n"
           "here=$(CDPATH= cd -- \"${dir:-/}\" && pwd && echo .) || exit 1\n"
           "here=${here%??}\n"
           "installed=\n"
           "set -f\n"
           "oldifs=$IFS\n"
           "IFS=:\n"
           "for entry in $PATH; do\n"
           "    case $entry in\n"
           "    /*)\n"
           "        if [ -f \"$entry/brino\" ] && [ -x \"$entry/brino\" ]; then\n"
           "            installed=$entry/brino\n"
           "            break\n"
           "        fi\n"
           "        ;;\n"
           "    esac\n"
           "done\n"
           "IFS=$oldifs\n"
           "set +f\n"
           "if [ -n \"$installed\" ]; then\n"
           "    exec \"$installed\" \"$here\"\n"
           "fi\n"
           "if [ -x \"$here/brino\" ]; then\n"
           "    exec \"$here/brino\" \"$here\"\n"
           "fi\n"
           "quoted= rest=$here\n"
           "while :; do\n"
           "    case $rest in\n"
           "    *\\'*)\n"
           "        quoted=$quoted${rest%%\\'*}\\'\\\\\\'\\'\n"
           "        rest=${rest#*\\'}\n"
           "        ;;\n"
           "    *)\n"
           "        quoted=$quoted$rest\n"
           "        break\n"
           "        ;;\n"
           "    esac\n"
           "done\n"
           "echo \"autorun.sh: no launcher found: install the brino package, then run:"
           " brino '$quoted'\" >&2\n"
           "exit 1\n";
}

std::string StartHereNote(const std::string& title) {
    const std::string t = CleanTitle(title);
    size_t nChars = 0;
    for (char c : t)
        nChars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return CrLf(t + "\n" + std::string(nChars, '=') +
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
    return WriteStartFiles(dir, title, "", error);
}

bool WriteStartFiles(const std::filesystem::path& dir, const std::string& title,
                     const std::string& label, std::string& error) {
    return WriteWhole(dir / kAutorunInf, AutorunInf(title, label), false, error) &&
           WriteWhole(dir / kAutorunSh, AutorunSh(), true, error) &&
           WriteWhole(dir / kStartHere, StartHereNote(title), false, error);
}

} // namespace startfiles
