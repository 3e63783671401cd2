/*
 * Makes readable names out of program lines, volume labels and folder names. Text is cleaned
 * first, so the later steps can count on single spaces and no blanks at the ends; a button's line
 * then goes either the link way or the path way, while a title takes the first source that is not
 * empty. Letter case is changed next, and cutting to the byte limit comes last, so that it
 * measures the finished name. The helpers work on UTF-8 bytes and keep no state between calls.
 */
#include "launcher/core/DerivedNames.h"

#include "launcher/core/NamesFile.h"
#include "platform/DiscCache.h"

#include <filesystem>
#include <vector>

namespace {

bool IsAsciiLower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}

bool IsAsciiUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}

// Latin-1 letters are two bytes in UTF-8: C3 80 .. C3 BF. Capitals are
// U+00C0 .. U+00DE but the sign U+00D7; small letters U+00DF .. U+00FF but
// the sign U+00F7.
bool IsLatin1Upper(const std::string& s, size_t i) {
    if (i + 1 >= s.size() || static_cast<unsigned char>(s[i]) != 0xC3)
        return false;
    const unsigned char t = static_cast<unsigned char>(s[i + 1]);
    return t >= 0x80 && t <= 0x9E && t != 0x97;
}

bool IsLatin1Lower(const std::string& s, size_t i) {
    if (i + 1 >= s.size() || static_cast<unsigned char>(s[i]) != 0xC3)
        return false;
    const unsigned char t = static_cast<unsigned char>(s[i + 1]);
    return t >= 0x9F && t <= 0xBF && t != 0xB7;
}

// Text without any letters, such as "1994", also answers false; lowering it afterwards changes
// nothing. Testing at every byte is sound because C3 only occurs as a lead byte in UTF-8.
bool HasLowerCase(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (IsAsciiLower(static_cast<unsigned char>(s[i])) || IsLatin1Lower(s, i))
            return true;
    return false;
}

// Works in place, since the length never changes: É is C3 89 and becomes C3 A9. The next round
// meets A9, which is neither an ASCII capital nor a lead byte, and leaves it.
void ToLowerCase(std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (IsAsciiUpper(c))
            s[i] = static_cast<char>(c - 'A' + 'a');
        else if (IsLatin1Upper(s, i))
            s[i + 1] = static_cast<char>(s[i + 1] + 0x20);
    }
}

// A capital for the letter at s[i], where it has one here (ß and ÿ have
// none of one character).
void Capitalize(std::string& s, size_t i) {
    // The capital of ÿ lies outside the C3 block, so taking 0x20 from its second byte would give ß
    // instead.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsAsciiLower(c))
        s[i] = static_cast<char>(c - 'a' + 'A');
    else if (IsLatin1Lower(s, i) && static_cast<unsigned char>(s[i + 1]) >= 0xA0 &&
             static_cast<unsigned char>(s[i + 1]) != 0xBF)
        s[i + 1] = static_cast<char>(s[i + 1] - 0x20);
}

// Control characters (C0, DEL, C1 as UTF-8) dropped, underscores and tabs
// made spaces, blanks collapsed and trimmed.
std::string Clean(const std::string& text) {
    std::string out;
    bool bBlank = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A C1 control takes two bytes, so both are skipped; from C2 A0 on, the characters are
        // printable or spaces and are kept as they are.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        // A blank is only noted here and written before the next kept character, which drops
        // blanks at both ends: "__A_ _B_" becomes "A B". This test must come before the one for
        // control characters, or a tab would be dropped and the words around it joined.
        if (c == '_' || c == ' ' || c == '\t') {
            bBlank = !out.empty();
            continue;
        }
        if (c < 0x20 || c == 0x7F)
            continue;
        if (bBlank)
            out += ' ';
        bBlank = false;
        out += static_cast<char>(c);
    }
    return out;
}

// A part of a name as people write it: cleaned, and in lower case when it
// was written in capitals only.
std::string Pretty(const std::string& part) {
    std::string s = Clean(part);
    // One small letter is enough to keep the writing: "ReadMe" stays, "README" becomes "readme".
    if (!HasLowerCase(s))
        ToLowerCase(s);
    return s;
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (IsAsciiUpper(static_cast<unsigned char>(c)))
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// At most kMaxNameBytes, cut before a character, not inside one.
std::string Bounded(std::string s) {
    if (s.size() <= kMaxNameBytes)
        return s;
    // s[n] is the first byte to be dropped. While it is a continuation byte the cut would split a
    // character, so n moves back to that character's lead byte and the whole character goes.
    size_t n = kMaxNameBytes;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    s.resize(n);
    // The cut may fall just after a space between words.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The prefix must be given in lower case, as only the text is lowered for the comparison.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    const std::string p(prefix);
    return s.size() >= p.size() && LowerAscii(s.substr(0, p.size())) == p;
}

// The host of a URL after its scheme's "//", or the address of a mailto.
std::string LinkName(const std::string& line) {
    if (StartsWithNoCase(line, "mailto:")) {
        // 7 is the length of "mailto:". Without a '?' the find gives npos and substr keeps the
        // whole rest; unlike a host, the address keeps its letter case.
        const std::string rest = line.substr(7);
        return Clean(rest.substr(0, rest.find('?')));
    }
    const size_t start = line.find("//") + 2;
    std::string host = line.substr(start, line.find_first_of("/?#", start) - start);
    const size_t at = host.rfind('@');
    if (at != std::string::npos)
        host.erase(0, at + 1); // never a user's name or password
    // An IPv6 address in brackets has colons of its own, so it is kept up to its ']' and what
    // follows, such as a port, goes. Without a ']' nothing is erased.
    if (!host.empty() && host[0] == '[') {
        host.erase(host.find(']') == std::string::npos ? host.size() : host.find(']') + 1);
    } else {
        const size_t colon = host.find(':');
        if (colon != std::string::npos)
            host.erase(colon);
    }
    return LowerAscii(Clean(host));
}

bool IsGenericFolder(const std::string& name) {
    static const char* const kGeneric[] = {"bin", "exe", "program", "programs", "files",  "data",
                                           "dos", "win", "win16",   "win32",    "windows"};
    const std::string lower = LowerAscii(name);
    for (const char* g : kGeneric)
        if (lower == g)
            return true;
    return false;
}

// "D:\GAMES\BIN\RUN.EXE" gives the parts GAMES, BIN and RUN.EXE; the file becomes "run", BIN is
// passed over, and the result is "games: run", whose first letter the caller raises. The last part
// that is not empty counts as the file, so a trailing slash does no harm.
std::string PathName(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = line.size();
        std::string part = Clean(line.substr(start, end - start));
        // Only the very first part can be a drive; a two-character name ending in ':' further on
        // is kept.
        const bool bDrive = parts.empty() && start == 0 && part.size() == 2 && part[1] == ':';
        if (!part.empty() && part != "." && part != ".." && !bDrive)
            parts.push_back(part);
        start = end + 1;
    }
    if (parts.empty())
        return std::string();
    std::string file = parts.back();
    parts.pop_back();
    const size_t dot = file.rfind('.');
    // A dot in first place starts no extension: ".profile" keeps its text here and loses just the
    // dot below.
    if (dot != std::string::npos && dot > 0)
        file.erase(dot);
    while (!file.empty() && file[0] == '.')
        file.erase(0, 1);
    std::string folder;
    // Goes from the innermost folder outwards and stops at the first one that says something; if
    // all are generic, the folder stays empty.
    while (!parts.empty() && folder.empty()) {
        if (!IsGenericFolder(parts.back()))
            folder = parts.back();
        parts.pop_back();
    }
    const std::string fileName = Pretty(file), folderName = Pretty(folder);
    // A file name of dots only ends up empty here, and the folder then stands alone.
    if (fileName.empty())
        return folderName;
    if (folderName.empty() || LowerAscii(folderName) == LowerAscii(fileName))
        return fileName;
    return folderName + ": " + fileName;
}

} // namespace

std::string DeriveButtonName(const std::string& lineIn, int nButton) {
    // Cleaning before the scheme is tested keeps leading blanks from hiding a link.
    const std::string line = Clean(lineIn);
    const bool bLink = StartsWithNoCase(line, "http://") || StartsWithNoCase(line, "https://") ||
                       StartsWithNoCase(line, "mailto:");
    std::string name = bLink ? LinkName(line) : PathName(line);
    if (name.empty())
        return "Button " + std::to_string(nButton);
    if (!bLink) // a host or an address is written as it is
        Capitalize(name, 0);
    return Bounded(name);
}

std::string DeriveTitle(const std::string& label, const std::string& folder) {
    std::string title = Clean(label);
    if (title.empty())
        title = Clean(folder);
    if (title.empty())
        return "Brino";
    // A label with any small letter is left as written. Otherwise words start only after a space,
    // so "CD-ROM DEMO" becomes "Cd-rom Demo".
    if (!HasLowerCase(title)) {
        ToLowerCase(title);
        for (size_t i = 0; i < title.size(); ++i)
            if (i == 0 || title[i - 1] == ' ')
                Capitalize(title, i);
    }
    return Bounded(title);
}

std::string DeriveDiscTitle(const DiscFolder& disc) {
    // A disc's own folder is named by the cache, not by its author.
    const std::string folder = disc.dataDir != disc.discDir
                                   ? std::filesystem::path(disc.dataDir).filename().u8string()
                                   : std::string();
    return DeriveTitle(disc.label, folder);
}

std::string DeriveCurrentTitle() {
    namespace fs = std::filesystem;
    if (const DiscFolder* disc = CurrentDisc())
        return DeriveDiscTitle(*disc);
    std::error_code ec;
    // With the error code a current directory that cannot be read does not throw; the folder name
    // is then empty, as it is for the root directory, and the title falls back to "Brino".
    const fs::path here = fs::current_path(ec);
    return DeriveTitle(std::string(), ec ? std::string() : here.filename().u8string());
}
