/*
 * Turns a TOML project file into a Project, and a Project back into TOML text. ReadProjectFile
 * loads the bytes, has ScanText refuse what the parser should not see, parses, and walks the
 * tables with a ProjectReader, which appends problems to the caller's list and remembers that
 * there was one. A value that fails its check does not stop the walk, so the Project may be half
 * filled when the result is false. Buttons have to be read before the [names] tables, whose button
 * numbers are checked against their count. ProjectFileText goes the other way, escaping
 * single-byte fields so that reading them gives the same bytes.
 */
#include "tools/brino-make/ProjectFile.h"

#include "launcher/core/LaunchConfig.h"
#include "launcher/core/NamesFile.h"

// toml++ 3.3 checks its parser's state with assertions where NDEBUG is not
// set, and some malformed table headers ("[[.x]]") break one of them before
// the parser reports them as errors, as it does where NDEBUG is set: the
// error is the answer in every build, so the assertions stay off.
#define TOML_ASSERT(expr) static_cast<void>(0)
#include <toml++/toml.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// Reads typed values out of the parsed tables. An absent key leaves its output as it was, which is
// how the defaults set in Project survive. After a problem an output may hold a partial value
// (Frames keeps the patterns before the bad one, Destination the refused path), so the results
// count only when Ok() is true.
class ProjectReader {
public:
    ProjectReader(const std::string& file, std::vector<std::string>* pProblems)
        : m_file(file), m_pProblems(pProblems) {}

    bool Ok() const { return !m_failed; }

    // A message looks like "game.toml:12: [intro] period: missing". The node serves only to find
    // the line: for a missing key the callers pass the enclosing table, and a null node or a line
    // of 0 leaves the number out. An empty `where`, used for keys of the root, drops its colon as
    // well.
    void Problem(const toml::node* node, const std::string& where, const std::string& text) {
        std::string at = m_file;
        if (node != nullptr && node->source().begin.line > 0)
            at += ":" + std::to_string(node->source().begin.line);
        m_pProblems->push_back(at + ": " + where + (where.empty() ? "" : ": ") + text);
        m_failed = true;
    }

    // Null means "skip this section", whatever the cause. An absent optional table is no problem,
    // but a value of another type under its name is one even when the table is optional.
    const toml::table* Table(const toml::table& root, const char* name, bool required) {
        const toml::node* node = root.get(name);
        if (node == nullptr) {
            if (required)
                Problem(nullptr, std::string("[") + name + "]", "missing");
            return nullptr;
        }
        if (!node->is_table()) {
            Problem(node, name, "must be a table");
            return nullptr;
        }
        return node->as_table();
    }

    // `known` has to list each key that the section's code reads: a new key that is read but not
    // added to the set is refused here. Only the keys are compared; the values are checked by the
    // getters.
    void Unknown(const toml::table& table, const std::string& where,
                 const std::set<std::string>& known) {
        for (auto&& [key, node] : table)
            if (known.count(std::string(key.str())) == 0)
                Problem(&node, where, "unknown key '" + std::string(key.str()) + "'");
    }

    // A string from the file, as UTF-8.
    bool String(const toml::table& t, const std::string& where, const char* key, bool required,
                std::string* pValue) {
        // False stands for an absent key and for a wrong type alike, and *pValue is then
        // untouched. An absent optional key differs only in that no problem is recorded.
        const toml::node* node = t.get(key);
        if (node == nullptr) {
            if (required)
                Problem(&t, where + " " + key, "missing");
            return false;
        }
        if (!node->is_string()) {
            Problem(node, where + " " + key, "must be a string");
            return false;
        }
        *pValue = **node->as_string();
        return true;
    }

    // A name for the names file, UTF-8 as written; an empty one is no name.
    void Name(const toml::table& t, const std::string& where, const std::string& key,
              std::string* pValue) {
        std::string text;
        if (!String(t, where, key.c_str(), false, &text) || text.empty())
            return;
        // NameProblem gives the reason a name is refused, or an empty string. The output is
        // written only after it passed, so a refused name leaves the field as it was.
        const std::string problem = NameProblem(text);
        if (!problem.empty()) {
            Problem(t.get(key), where + " " + key, problem);
            return;
        }
        *pValue = text;
    }

    // A string that goes into the configuration: single-byte text on one line.
    bool IniText(const toml::table& t, const std::string& where, const char* key,
                 std::string* pValue) {
        std::string utf8;
        if (!String(t, where, key, true, &utf8))
            return false;
        std::string bytes;
        // Decodes UTF-8 into one byte per character. "é" is C3 A9: (0x03 << 6) | 0x29 = 0xE9, one
        // byte out and two consumed. "Ā" is C4 80 and gives 0x100, the first value refused below.
        for (size_t i = 0; i < utf8.size();) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            unsigned cp = c;
            size_t len = 1;
            if (c >= 0xC0 && c < 0xE0 && i + 1 < utf8.size()) {
                cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
                len = 2;
            } else if (c >= 0x80) {
                cp = 0x100; // three- and four-byte sequences lie beyond U+00FF
            }
            if (cp > 0xFF) {
                Problem(t.get(key), where + " " + key,
                        "characters beyond U+00FF cannot be written to the configuration file");
                return false;
            }
            // Tested on the decoded character, so a line break written as the escape \n inside a
            // one-line TOML string is caught too.
            if (cp < 0x20 || cp == 0x7F) {
                Problem(t.get(key), where + " " + key,
                        "must be one line without control characters");
                return false;
            }
            bytes += static_cast<char>(cp);
            i += len;
        }
        // TOML allows "" as a string, so a key that is present can still hold nothing.
        if (bytes.empty()) {
            Problem(t.get(key), where + " " + key, "must not be empty");
            return false;
        }
        *pValue = bytes;
        return true;
    }

    bool Destination(const toml::table& t, const std::string& where, const char* key,
                     std::string* pValue) {
        if (!IniText(t, where, key, pValue))
            return false;
        // The check runs on the converted bytes, the form that goes into the configuration.
        // IniText has stored them already, so the message can quote *pValue.
        if (!StaysInside(*pValue)) {
            Problem(t.get(key), where + " " + key,
                    "'" + *pValue + "' leaves the data directory (absolute or '..')");
            return false;
        }
        return true;
    }

    bool Int(const toml::table& t, const std::string& where, const char* key, bool required,
             int* pValue) {
        const toml::node* node = t.get(key);
        if (node == nullptr) {
            if (required)
                Problem(&t, where + " " + key, "missing");
            return false;
        }
        // value_exact accepts a TOML integer and nothing else: 40.0 or "40" is refused, not
        // converted. The upper limit is the largest 32-bit int, which keeps the cast below from
        // changing the value.
        const auto v = node->value_exact<int64_t>();
        if (!v || *v < 0 || *v > 2147483647) {
            Problem(node, where + " " + key, "must be a whole number from 0 to 2147483647");
            return false;
        }
        *pValue = static_cast<int>(*v);
        return true;
    }

    void Area(const toml::table& t, const std::string& where, const char* key, RECT* pRect) {
        const toml::node* node = t.get(key);
        const toml::array* a = node != nullptr ? node->as_array() : nullptr;
        if (node == nullptr) {
            Problem(&t, where + " " + key, "missing");
            return;
        }
        LONG v[4] = {0, 0, 0, 0};
        bool ok = a != nullptr && a->size() == 4;
        // `ok` is part of the loop condition: a value that is no array, or has a length other than
        // 4, is never indexed, and the first bad number ends the loop. The numbers gather in `v`,
        // so *pRect changes only when all four have passed.
        for (size_t i = 0; ok && i < 4; ++i) {
            const auto n = (*a)[i].value_exact<int64_t>();
            ok = n && *n >= -1 && *n <= 16384;
            if (ok)
                v[i] = static_cast<LONG>(*n);
        }
        if (!ok) {
            Problem(node, where + " " + key,
                    "must be [left, top, right, bottom], whole numbers from -1 to 16384");
            return;
        }
        *pRect = RECT{v[0], v[1], v[2], v[3]};
    }

    void Frames(const toml::table& t, const std::string& where, std::vector<std::string>* pOut) {
        const toml::node* node = t.get("frames");
        if (node == nullptr) {
            Problem(&t, where + " frames", "missing");
            return;
        }
        const toml::array* a = node->as_array();
        if (a == nullptr || a->empty()) {
            Problem(node, where + " frames", "must be a list of file names or patterns");
            return;
        }
        // Stops at the first bad entry, so a list yields at most one problem. The patterns are
        // only collected here; they are not matched against the disk.
        for (const toml::node& item : *a) {
            if (!item.is_string()) {
                Problem(&item, where + " frames", "must be a list of file names or patterns");
                return;
            }
            const std::string pattern = **item.as_string();
            if (!StaysInside(pattern)) {
                Problem(&item, where + " frames",
                        "'" + pattern + "' leaves the project directory (absolute or '..')");
                return;
            }
            pOut->push_back(pattern);
        }
    }

    void Sound(const toml::table& t, const std::string& where, ProjectSound* pSound) {
        const toml::node* node = t.get("sound");
        if (node == nullptr) {
            Problem(&t, where + " sound", "missing");
            return;
        }
        const toml::table* s = node->as_table();
        if (s == nullptr) {
            Problem(node, where + " sound", "must be { source = \"...\", path = \"...\" }");
            return;
        }
        const std::string at = where + " sound";
        Unknown(*s, at, {"source", "path"});
        // A problem with the source does not keep the path from being checked, so both can be
        // reported in one run. The source stays UTF-8, while the path goes through Destination and
        // becomes single-byte text.
        if (String(*s, at, "source", true, &pSound->source) && !StaysInside(pSound->source))
            Problem(s->get("source"), at + " source",
                    "'" + pSound->source + "' leaves the project directory (absolute or '..')");
        Destination(*s, at, "path", &pSound->path);
    }

private:
    std::string m_file;
    // Not owned: it is the caller's list, which ReadProjectFile also appends to directly, and it
    // must outlive the reader.
    std::vector<std::string>* m_pProblems;
    // Never reset, so a single problem anywhere makes the whole read fail. The list itself cannot
    // tell this, since it may hold entries from before the call.
    bool m_failed = false;
};

// The line a key's value starts on, or `fallback`.
int LineOf(const toml::node* node, int fallback) {
    return node != nullptr && node->source().begin.line > 0
               ? static_cast<int>(node->source().begin.line)
               : fallback;
}

void ReadLauncher(ProjectReader& r, const toml::table& t, Project* p) {
    r.Unknown(t, "[launcher]", {"title", "size", "pak", "method", "dither"});
    r.Name(t, "[launcher]", "title", &p->title);
    std::string size;
    if (r.String(t, "[launcher]", "size", false, &size)) {
        int cx = 0, cy = 0;
        char tail = 0;
        // The trailing %c catches text after the height: "640x480" converts two values,
        // "640x480px" converts three and is refused. The size is stored below even after a
        // problem, which does no harm because the read then returns false.
        if (std::sscanf(size.c_str(), "%dx%d%c", &cx, &cy, &tail) != 2 || cx < 1 || cy < 1 ||
            cx > 16384 || cy > 16384)
            r.Problem(t.get("size"), "[launcher] size",
                      "must be \"WIDTHxHEIGHT\", each from 1 to 16384");
        p->hasSize = true;
        p->cxPicture = cx;
        p->cyPicture = cy;
    }
    r.Destination(t, "[launcher]", "pak", &p->pak);
    // Without the key p->method keeps its preset "lz". A new method has to be added to this test,
    // or project files that name it are refused.
    if (r.String(t, "[launcher]", "method", false, &p->method) && p->method != "stored" &&
        p->method != "lz" && p->method != "deflate" && p->method != "smallest")
        r.Problem(t.get("method"), "[launcher] method",
                  "must be \"stored\", \"lz\", \"deflate\" or \"smallest\"");
    if (const toml::node* d = t.get("dither")) {
        if (!d->is_boolean())
            r.Problem(d, "[launcher] dither", "must be true or false");
        else
            p->dither = **d->as_boolean();
    }
}

// A TOML basic string; bytes from 0x80 are single-byte text (see the header).
std::string Quote(const std::string& text, bool singleByte) {
    std::string s = "\"";
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        char buf[8];
        if (c == '"' || c == '\\') {
            s += '\\';
            s += ch;
        } else if (c < 0x20 || c == 0x7F || (singleByte && c >= 0x80)) {
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            s += buf;
        } else {
            s += ch;
        }
    }
    return s + "\"";
}

std::string AreaText(const RECT& r) {
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "]";
}

std::string FramesText(const std::vector<std::string>& frames) {
    std::string s = "[";
    for (size_t i = 0; i < frames.size(); ++i)
        s += (i ? ", " : "") + Quote(frames[i], false);
    return s + "]";
}

std::string SoundText(const ProjectSound& sound) {
    // The two parts differ in encoding: the source is UTF-8, the path single-byte. Swapping the
    // flags would write bytes that are not valid UTF-8, or escape each byte of a UTF-8 character
    // on its own.
    return "{ source = " + Quote(sound.source, false) + ", path = " + Quote(sound.path, true) +
           " }";
}

// Checks what the TOML parser is not made for before it sees the text, and
// returns the problem ("LINE: what", or ": what" when no line applies), or
// an empty string:
// - a file larger than kMaxProjectBytes (a project is a few kilobytes);
// - a byte beyond ASCII outside strings and comments: TOML allows none
//   there, and toml++ 3.3 reaches an unreachable point in its check for
//   Unicode blanks on some of them;
// - brackets nested deeper than kMaxNesting, or a key of more than
//   kMaxNesting dotted parts: toml++ follows both by recursion, and a long
//   dotted key overflows its stack.
// Strings and comments are followed as TOML writes them: basic and literal,
// on one line or (tripled quotes) on several. The scan is one pass.
const size_t kMaxProjectBytes = 1 << 20;
const int kMaxNesting = 32;

std::string ScanText(const std::string& text) {
    if (text.size() > kMaxProjectBytes)
        return ": larger than 1 MiB; a project file is a few kilobytes";
    int line = 1, depth = 0, dots = 0;
    size_t i = 0;
    const size_t n = text.size();
    auto at = [&line](const std::string& what) { return std::to_string(line) + ": " + what; };
    // compare() shortens the range at the end of the text, so with fewer than three characters
    // left this is simply false.
    auto starts = [&](const char* q) { return text.compare(i, 3, q) == 0; };
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            dots = 0;
            ++i;
        } else if (c == '#') {
            // Stops on the line break without consuming it, so that the branch above counts the
            // line. The one-line string branch does the same.
            while (i < n && text[i] != '\n')
                ++i;
        } else if (starts("\"\"\"") || starts("'''")) {
            const std::string close = text.substr(i, 3);
            const bool escapes = c == '"';
            // An escaped character is skipped together with its backslash, so \""" does not close
            // the string at its first quote. A backslash before a line break is not skipped as a
            // pair, or that line would go uncounted and later messages would name the wrong one.
            for (i += 3; i < n && text.compare(i, 3, close) != 0; ++i) {
                if (text[i] == '\n')
                    ++line;
                else if (escapes && text[i] == '\\' && i + 1 < n && text[i + 1] != '\n')
                    ++i;
            }
            // In an unterminated string this moves i past the end. The loops test i < n, so the
            // scan just ends, and the parser is left to report the string.
            i += 3;
            while (i < n && text[i] == c) // up to two quotes may close the string too
                ++i;
        } else if (c == '"' || c == '\'') {
            for (++i; i < n && text[i] != c && text[i] != '\n'; ++i)
                if (c == '"' && text[i] == '\\' && i + 1 < n && text[i + 1] != '\n')
                    ++i;
            if (i < n && text[i] == c)
                ++i;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            return at("a character beyond ASCII outside a string or comment");
        } else {
            // What remains is ASCII outside strings and comments. `dots` counts the dots of the
            // current key and starts again at line breaks, brackets, commas and equals signs, so {
            // a.b = 1, c.d = 2 } never gets beyond one.
            if (c == '[' || c == '{') {
                dots = 0;
                if (++depth > kMaxNesting)
                    return at("brackets nested deeper than " + std::to_string(kMaxNesting));
            } else if (c == ']' || c == '}') {
                // A stray closing bracket must not take the depth below zero, where it would allow
                // deeper nesting later on. The parser reports the bracket itself.
                depth = depth > 0 ? depth - 1 : 0;
            } else if (c == ',' || c == '=') {
                // With a limit of 32, the 32nd dot is the first one refused: 31 dots separate 32
                // parts, which is still allowed.
                dots = 0;
            } else if (c == '.' && ++dots >= kMaxNesting) {
                return at("a key of more than " + std::to_string(kMaxNesting) + " dotted parts");
            }
            ++i;
        }
    }
    return std::string();
}

// [names.LANGUAGE] tables: each language's title and button names, the
// buttons counted from 1 up to the project's count.
void ReadNames(ProjectReader& r, const toml::table& root, Project* p) {
    const toml::table* names = r.Table(root, "names", false);
    if (names == nullptr)
        return;
    for (auto&& [key, node] : *names) {
        std::string code(key.str());
        const std::string where = "[names." + code + "]";
        if (!IsLanguageCode(code)) {
            r.Problem(&node, where,
                      "'" + code +
                          "' is not a language code (two or three letters: de, fr); the "
                          "default names are [launcher] title and each button's name");
            continue;
        }
        // Lower case before the duplicate test below: TOML takes [names.DE] and [names.de] as
        // different keys, but both would land in the same entry.
        for (char& c : code)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const toml::table* t = node.as_table();
        if (t == nullptr) {
            r.Problem(&node, where, "must be a table");
            continue;
        }
        if (p->languages.count(code) != 0) {
            r.Problem(&node, where, "'" + code + "' is given twice (codes ignore case)");
            continue;
        }
        ProjectLanguage& language = p->languages[code];
        language.line = LineOf(&node, 0);
        const int nButtons = static_cast<int>(p->buttons.size());
        for (auto&& [nameKey, value] : *t) {
            const std::string k(nameKey.str());
            if (k == "title") {
                r.Name(*t, where, k, &language.title);
                continue;
            }
            // Stays 0 for whatever is not one or two digits without a leading zero, and so fails
            // the range check below. "07" is refused, which leaves one spelling for each button,
            // and std::stoi sees only short digit strings that it can convert.
            int n = 0;
            if (!k.empty() && k.size() <= 2 && k[0] != '0' &&
                k.find_first_not_of("0123456789") == k.npos)
                n = std::stoi(k);
            if (n < 1 || n > nButtons) {
                r.Problem(&value, where,
                          "unknown key '" + k + "' (title, or a button number from 1 to " +
                              std::to_string(nButtons) + ")");
                continue;
            }
            // Read into a local first: Name leaves it empty for an empty or refused name, and no
            // entry is made then.
            std::string text;
            r.Name(*t, where, k, &text);
            if (!text.empty())
                language.buttons[n] = text;
        }
    }
}

} // namespace

bool StaysInside(const std::string& path) {
    // An empty path is refused as well, so callers that allow none have to test for that
    // themselves. A colon as the second character marks a drive, so "C:x" is refused too.
    if (path.empty() || path[0] == '/' || path[0] == '\\' || (path.size() >= 2 && path[1] == ':'))
        return false;
    size_t start = 0;
    // Compares whole components: "a/../b" gives "a", then "..", and is refused, while "a..b"
    // passes. The bound is <= because a path ending in a separator leaves an empty last component
    // at path.size(), where compare() is still valid.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool ReadProjectFile(const std::string& path, Project* p, std::vector<std::string>* pProblems) {
    p->file = path;
    p->dir = std::filesystem::path(path).parent_path();
    ProjectReader r(path, pProblems);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened sets the fail bit and not the end-of-file bit. An empty file
    // passes here and is reported later through its missing tables.
    if (!in && !in.eof()) {
        pProblems->push_back(path + ": cannot be read");
        return false;
    }
    // Has to come before toml::parse, since the scan keeps out the input that the parser cannot
    // survive.
    const std::string scan = ScanText(text);
    if (!scan.empty()) {
        // Joins both forms: "7: what" needs a colon after the path and gives "game.toml:7: what",
        // while ": what" brings its own.
        pProblems->push_back(path + (scan[0] == ':' ? "" : ":") + scan);
        return false;
    }
    toml::table root;
    try {
        root = toml::parse(text, path);
    } catch (const toml::parse_error& e) {
        std::string at = path;
        if (e.source().begin.line > 0)
            at += ":" + std::to_string(e.source().begin.line);
        pProblems->push_back(at + ": " + std::string(e.description()));
        return false;
    }
    r.Unknown(root, "", {"launcher", "intro", "press", "button", "start-files", "names"});

    // The sections are read independently: a missing or faulty one is recorded and the next is
    // still checked.
    if (const toml::table* t = r.Table(root, "launcher", true))
        ReadLauncher(r, *t, p);
    if (const toml::table* t = r.Table(root, "intro", true)) {
        r.Unknown(*t, "[intro]", {"frames", "period", "sound"});
        r.Frames(*t, "[intro]", &p->introFrames);
        r.Int(*t, "[intro]", "period", true, &p->introPeriod);
        r.Sound(*t, "[intro]", &p->introSound);
    }
    if (const toml::table* t = r.Table(root, "press", true)) {
        r.Unknown(*t, "[press]", {"period", "sound"});
        r.Int(*t, "[press]", "period", true, &p->pressPeriod);
        r.Sound(*t, "[press]", &p->pressSound);
    }
    if (const toml::table* t = r.Table(root, "start-files", false)) {
        r.Unknown(*t, "[start-files]", {"title", "label"});
        r.String(*t, "[start-files]", "title", false, &p->startTitle);
        r.String(*t, "[start-files]", "label", false, &p->startLabel);
    }
    if (const toml::node* node = root.get("button")) {
        const toml::array* buttons = node->as_array();
        if (buttons == nullptr || !buttons->is_array_of_tables()) {
            r.Problem(node, "[[button]]", "must be tables written as [[button]]");
        } else if (buttons->size() > static_cast<size_t>(MAX_BUTTONS)) {
            // Before any button is read, and long before its frames are
            // looked for.
            r.Problem(node, "[[button]]",
                      "button count " + std::to_string(buttons->size()) + " is outside 0.." +
                          std::to_string(MAX_BUTTONS));
        } else {
            for (const toml::node& item : *buttons) {
                const toml::table& t = *item.as_table();
                ProjectButton b;
                b.line = static_cast<int>(t.source().begin.line);
                // Numbered from the buttons stored so far. Each table is pushed at the end of the
                // loop, even one with problems, so the numbers in messages keep in step with the
                // file.
                const std::string where = "button " + std::to_string(p->buttons.size() + 1);
                r.Unknown(t, where, {"name", "frames", "area", "area2", "program"});
                r.Name(t, where, "name", &b.name);
                r.Frames(t, where, &b.frames);
                r.Area(t, where, "area", &b.area);
                b.areaLine = LineOf(t.get("area"), b.line);
                // The default goes in first; Area overwrites it only with a valid area2.
                b.area2 = b.area;
                if (t.get("area2") != nullptr) {
                    b.bArea2Given = true;
                    b.area2Line = LineOf(t.get("area2"), b.line);
                    r.Area(t, where, "area2", &b.area2);
                }
                r.IniText(t, where, "program", &b.program);
                p->buttons.push_back(b);
            }
        }
    }
    // After the buttons, because p->buttons.size() is the highest button number ReadNames accepts.
    ReadNames(r, root, p);
    return r.Ok();
}

// Optional values that are empty are left out, which reads back as the same empty default. The
// [launcher], [intro] and [press] tables are written in any case, because ReadProjectFile requires
// them.
std::string ProjectFileText(const Project& p) {
    std::string s;
    s += "[launcher]\n";
    if (!p.title.empty())
        s += "title = " + Quote(p.title, false) + "  # the screen's name for screen readers\n";
    if (p.hasSize)
        s += "size = \"" + std::to_string(p.cxPicture) + "x" + std::to_string(p.cyPicture) + "\"\n";
    s += "pak = " + Quote(p.pak, true) + "\n";
    s += "method = " + Quote(p.method, false) + "  # stored | lz | deflate | smallest\n";
    s += std::string("dither = ") + (p.dither ? "true" : "false") +
         "  # when reducing true-colour pictures to 256 colours\n";
    s += "\n[intro]\n";
    s += "frames = " + FramesText(p.introFrames) + "\n";
    s += "period = " + std::to_string(p.introPeriod) + "\n";
    s += "sound = " + SoundText(p.introSound) + "\n";
    s += "\n[press]  # what all buttons share; the period also holds the first intro frame\n";
    s += "period = " + std::to_string(p.pressPeriod) + "\n";
    s += "sound = " + SoundText(p.pressSound) + "\n";
    // The header depends on the same two fields as its keys, so it never stands alone.
    if (!p.startTitle.empty() || !p.startLabel.empty()) {
        s += "\n[start-files]  # for build --start-files; default: the output folder's name\n";
        if (!p.startTitle.empty())
            s += "title = " + Quote(p.startTitle, false) + "\n";
        if (!p.startLabel.empty())
            s += "label = " + Quote(p.startLabel, false) + "\n";
    }
    for (const ProjectButton& b : p.buttons) {
        s += "\n[[button]]\n";
        if (!b.name.empty())
            s += "name = " + Quote(b.name, false) + "\n";
        s += "frames = " + FramesText(b.frames) + "\n";
        s += "area = " + AreaText(b.area) + "  # left, top, right, bottom\n";
        // Written even when it equals `area`, so reading this text back sets bArea2Given for each
        // button.
        s += "area2 = " + AreaText(b.area2) + "\n";
        s += "program = " + Quote(b.program, true) + "\n";
    }
    // The map is ordered by code, and the buttons within a language by number, so the same project
    // gives the same text. Numbers are valid bare keys in TOML and need no quotes.
    for (const auto& [code, language] : p.languages) {
        s += "\n[names." + code + "]\n";
        if (!language.title.empty())
            s += "title = " + Quote(language.title, false) + "\n";
        for (const auto& [n, name] : language.buttons)
            s += std::to_string(n) + " = " + Quote(name, false) + "\n";
    }
    return s;
}
