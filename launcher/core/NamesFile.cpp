/*
 * Reads, checks and writes the text file of names for the screen and its buttons. ReadNamesFile
 * loads a bounded number of bytes and hands them to ParseNamesFile, which takes one line at a
 * time: characters are checked first, then the line is split at '=', the key is turned into a slot
 * and a language, and the name is stored under that language. A refused line adds a message and
 * the loop goes on. NamesFileText goes the other way and relies on its caller for names that
 * NameProblem accepts, so that its output can be read back.
 */
#include "launcher/core/NamesFile.h"

#include "platform/Exceptions.h"
#include "platform/File.h"

#include <cstring>
#include <set>

const char* const NAMES_FILE = "FILES\\BRINO.NAM";

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    // For text of blanks alone b reaches e, the second loop does not run, and the result is empty.
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The length of the well-formed UTF-8 character at text[i] (1 to 4), or 0:
// no overlong forms, no surrogates, nothing beyond U+10FFFF. *pCode gets
// the character.
size_t Utf8Char(const std::string& text, size_t i, unsigned* pCode) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len;
    unsigned code, min;
    if (c < 0x80) {
        *pCode = c;
        return 1;
    } else if (c >= 0xC2 && c < 0xE0) {
        // Lead bytes C0 and C1 could only begin overlong forms, and bytes 80 to BF only continue a
        // character, so neither range is accepted as a start. min is the smallest code that needs
        // this length.
        len = 2, code = c & 0x1Fu, min = 0x80;
    } else if (c >= 0xE0 && c < 0xF0) {
        len = 3, code = c & 0x0Fu, min = 0x800;
    } else if (c >= 0xF0 && c < 0xF5) {
        len = 4, code = c & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is refused before its missing bytes would be
    // read.
    if (i + len > text.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char t = static_cast<unsigned char>(text[i + k]);
        if ((t & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 shifted by 6 with 29
        // hex added gives E9.
        code = (code << 6) | (t & 0x3Fu);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below its min of 800
    // hex, and ED A0 80 to the surrogate D800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    *pCode = code;
    return len;
}

bool IsControl(unsigned code) {
    // The second range takes two bytes in UTF-8, which is why the test is made on decoded
    // characters and not on bytes.
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// What is wrong with the characters of `text` ("" when nothing): bad UTF-8,
// or a control character other than a tab when `bTabs` allows tabs.
std::string CharacterProblem(const std::string& text, bool bTabs) {
    for (size_t i = 0; i < text.size();) {
        unsigned code = 0;
        const size_t len = Utf8Char(text, i, &code);
        if (len == 0)
            return "not valid UTF-8";
        if (IsControl(code) && !(bTabs && code == '\t'))
            return "a control character";
        i += len;
    }
    return std::string();
}

// The slot a key names: 0 for the title, 1 to kNamedButtons for a button;
// -1 for none. *pLanguage gets the code after the dot, or "".
int ParseKey(const std::string& keyIn, std::string* pLanguage) {
    // The whole key is lowered before it is split, so "Title.DE" and "title.de" give the same slot
    // and the same map key.
    std::string key;
    for (char c : keyIn)
        key += LowerAscii(c);
    const size_t dot = key.find('.');
    *pLanguage = "";
    if (dot != std::string::npos) {
        *pLanguage = key.substr(dot + 1);
        // "1." leaves an empty code and "1.de.x" leaves "de.x"; both are refused here.
        if (!IsLanguageCode(*pLanguage))
            return -1;
        key.erase(dot);
    }
    if (key == "title")
        return 0;
    // Leading zeros are refused, so "01" is no second spelling of button 1. At most two digits
    // reach std::stoi, which therefore cannot throw; "11" passes this test and fails the range
    // below.
    if (key.empty() || key.size() > 2 || key[0] == '0' ||
        key.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int n = std::stoi(key);
    return n >= 1 && n <= kNamedButtons ? n : -1;
}

} // namespace

bool NamesFile::Empty() const {
    if (!title.empty())
        return false;
    for (const auto& names : buttons)
        if (!names.empty())
            return false;
    return true;
}

std::vector<std::string> NamesFile::Languages() const {
    std::set<std::string> codes;
    for (const auto& entry : title)
        codes.insert(entry.first);
    for (const auto& names : buttons)
        for (const auto& entry : names)
            codes.insert(entry.first);
    // The default names sit under "", which is not a language. The set has already merged
    // duplicates and sorted the codes.
    codes.erase("");
    return std::vector<std::string>(codes.begin(), codes.end());
}

bool IsLanguageCode(const std::string& code) {
    if (code.size() < 2 || code.size() > 3)
        return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

std::string NameProblem(const std::string& name) {
    if (name.empty())
        return "is empty";
    if (name.size() > kMaxNameBytes)
        return "is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    const std::string chars = CharacterProblem(name, false);
    // CharacterProblem returns either an adjective phrase or a noun, so the joining words depend
    // on which: "holds text that is not valid UTF-8", but "holds a control character". The
    // comparison needs its exact wording.
    if (!chars.empty())
        return "holds " + std::string(chars == "not valid UTF-8" ? "text that is " : "") + chars;
    if (IsBlank(name.front()) || IsBlank(name.back()))
        return "begins or ends with a blank";
    return std::string();
}

bool ParseNamesFile(const std::string& bytes, NamesFile* pNames,
                    std::vector<std::string>* pProblems) {
    *pNames = NamesFile();
    if (bytes.size() > kMaxNamesFileBytes) {
        pProblems->push_back("larger than " + std::to_string(kMaxNamesFileBytes / 1024) +
                             " KiB; a names file is a few hundred bytes");
        return false;
    }
    // For a file shorter than three bytes the comparison is simply unequal, and reading starts at
    // 0.
    size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (int nLine = 1; pos < bytes.size(); ++nLine) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        // When the last line has no newline, pos lands one past the size and the loop ends.
        pos = end + 1;
        // Only one CR is dropped; another left in the line is refused as a control character.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto refuse = [&](const std::string& why) {
            pProblems->push_back("line " + std::to_string(nLine) + ": " + why);
        };
        // This comes before comments are recognised, so a comment line with bad bytes is reported
        // too.
        const std::string chars = CharacterProblem(line, true);
        if (!chars.empty()) {
            refuse("holds " + std::string(chars == "not valid UTF-8" ? "text that is " : "") +
                   chars + "; left out");
            continue;
        }
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        // The first '=' divides the line, so a name may hold more of them: "1 = a=b" names button
        // 1 "a=b".
        const size_t eq = text.find('=');
        if (eq == std::string::npos) {
            refuse("no '=' between a key and a name; left out");
            continue;
        }
        const std::string key = Trim(text.substr(0, eq));
        std::string name = Trim(text.substr(eq + 1));
        // Tabs at the ends are already trimmed; those inside must go because NameProblem, which
        // governs what can be written back, refuses them.
        for (char& c : name)
            if (c == '\t')
                c = ' ';
        std::string language;
        const int slot = ParseKey(key, &language);
        if (slot < 0) {
            refuse("unknown key '" + key +
                   "' (title or a button number 1 to 10, with .LANGUAGE for a language); "
                   "left out");
            continue;
        }
        // Length and emptiness are all that is left to check, as characters, end blanks and tabs
        // are dealt with above. NameProblem tests these two first, so it has a reason to give
        // here.
        if (name.empty() || name.size() > kMaxNameBytes) {
            refuse("the name for '" + key + "' " + NameProblem(name) + "; left out");
            continue;
        }
        // Slot 0 is the title, so button 1 is stored at index 0.
        auto& names = slot == 0 ? pNames->title : pNames->buttons[slot - 1];
        // emplace leaves an existing entry alone, which is what makes the first name hold.
        if (!names.emplace(language, name).second)
            refuse("'" + key + "' again; the first one holds");
    }
    return true;
}

NamesFileState ReadNamesFile(NamesFile* pNames, std::vector<std::string>* pProblems) {
    *pNames = NamesFile();
    CFile file;
    CFileException error;
    if (!file.Open(NAMES_FILE, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        // Having no names file is normal and adds no problem; any other failure to open it does.
        if (error.m_cause == CFileException::fileNotFound ||
            error.m_cause == CFileException::badPath)
            return NamesFileState::kAbsent;
        pProblems->push_back(std::string("cannot be opened") +
                             (error.m_lOsError > 0
                                  ? std::string(": ") + std::strerror(int(error.m_lOsError))
                                  : std::string()));
        return NamesFileState::kRefused;
    }
    std::string bytes;
    try {
        // One byte past the bound tells a file that is too large.
        char buf[4096];
        // At exactly 65536 bytes the loop reads once more, so a file of that size is accepted and
        // a larger one is seen to be too large. The buffer never grows past 65536 plus 4096 bytes.
        while (bytes.size() <= kMaxNamesFileBytes) {
            const UINT n = file.Read(buf, sizeof buf);
            if (n == 0)
                break;
            bytes.append(buf, n);
        }
    } catch (const CFileException& e) {
        pProblems->push_back(std::string("cannot be read") +
                             (e.m_lOsError > 0
                                  ? std::string(": ") + std::strerror(int(e.m_lOsError))
                                  : std::string()));
        return NamesFileState::kRefused;
    }
    return ParseNamesFile(bytes, pNames, pProblems) ? NamesFileState::kRead
                                                    : NamesFileState::kRefused;
}

std::string NamesFileText(const NamesFile& names) {
    std::string s = "# Names of this launcher screen, for screen readers and tools (UTF-8).\r\n"
                    "# KEY = NAME: KEY is title or a button's number (1 to 10), followed by\r\n"
                    "# .LANGUAGE (title.de, 1.fr) for a name in that language.\r\n";
    std::vector<std::string> languages = names.Languages();
    // Languages() leaves the default out, so it is put in front to be written first and without a
    // suffix.
    languages.insert(languages.begin(), std::string());
    for (const std::string& language : languages) {
        const std::string suffix = language.empty() ? "" : "." + language;
        std::string block;
        auto add = [&](const std::string& key, const std::map<std::string, std::string>& by) {
            const auto it = by.find(language);
            if (it != by.end())
                block += key + suffix + " = " + it->second + "\r\n";
        };
        add("title", names.title);
        for (int k = 0; k < kNamedButtons; ++k)
            add(std::to_string(k + 1), names.buttons[k]);
        // A language without names gets no block; that can only be the default, when every name
        // has a language.
        if (!block.empty())
            s += "\r\n" + block;
    }
    return s;
}
