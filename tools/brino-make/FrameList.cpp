/*
 * Turns a project's frame entries into a list of existing files, in entry order and, within one
 * wildcard entry, in natural name order. ExpandFrames splits each entry at its last slash, filters
 * the directory's regular files through WildcardMatch and sorts the names with NaturalLess. A bad
 * entry adds a problem and the loop goes on, so one run reports them together, and the output list
 * may be partly filled when the result is false.
 */
#include "tools/brino-make/FrameList.h"

#include <algorithm>

namespace fs = std::filesystem;

// Only the latest star is remembered. On a mismatch it takes one more character and matching
// restarts behind it, which needs no recursion: with *_1 and a_2_1 the star first takes a, fails
// at the 2, and ends up holding a_2.
bool WildcardMatch(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest; anything else left means the name was too short.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            // Whole runs of digits compare as numbers: leading zeros
            // skipped, then the longer run is the larger, then digit by digit.
            size_t i0 = i, j0 = j;
            while (i0 < a.size() && a[i0] == '0')
                ++i0;
            while (j0 < b.size() && b[j0] == '0')
                ++j0;
            size_t i1 = i0, j1 = j0;
            while (i1 < a.size() && digit(a[i1]))
                ++i1;
            while (j1 < b.size() && digit(b[j1]))
                ++j1;
            // With zeros gone, 10 has two digits against one for 2, so no number is parsed and
            // long runs cannot overflow.
            if (i1 - i0 != j1 - j0)
                return i1 - i0 < j1 - j0;
            const int c = a.compare(i0, i1 - i0, b, j0, j1 - j0);
            if (c != 0)
                return c < 0;
            i = i1;
            j = j1;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // The name that ended first sorts first, so intro_1 comes before intro_1b.
    if (i < a.size() || j < b.size())
        return j < b.size();
    return a < b; // equal as numbers ("intro_01", "intro_1"): byte order decides
}

bool ExpandFrames(const fs::path& projectDir, const std::string& projectFile,
                  const std::string& where, const std::vector<std::string>& patterns,
                  std::vector<FrameFile>* pFiles, std::vector<std::string>* pProblems) {
    bool ok = true;
    for (std::string pattern : patterns) {
        std::replace(pattern.begin(), pattern.end(), '\\', '/');
        const size_t slash = pattern.rfind('/');
        const std::string dirPart = slash == std::string::npos ? "" : pattern.substr(0, slash);
        const std::string namePart = pattern.substr(slash == std::string::npos ? 0 : slash + 1);
        const std::string prefix = dirPart.empty() ? "" : dirPart + "/";
        auto problem = [&](const std::string& text) {
            pProblems->push_back(projectFile + ": " + where + " frames: '" + pattern + "' " + text);
            ok = false;
        };
        if (dirPart.find_first_of("*?") != std::string::npos) {
            problem("has a wildcard in a directory; only the file name may have one");
            continue;
        }
        if (namePart.find_first_of("*?") == std::string::npos) {
            std::error_code ec;
            if (!fs::is_regular_file(projectDir / pattern, ec))
                problem("does not exist");
            else
                pFiles->push_back({pattern, projectDir / pattern});
            continue;
        }
        std::vector<std::string> names;
        std::error_code ec;
        // A directory that cannot be opened gives the end iterator at once, leaving names empty,
        // and is reported as matching nothing.
        for (fs::directory_iterator it(projectDir / dirPart, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            std::error_code ec2;
            if (WildcardMatch(namePart.c_str(), name.c_str()) && it->is_regular_file(ec2))
                names.push_back(name);
        }
        if (names.empty()) {
            problem("matches no file");
            continue;
        }
        // Directory iteration order is unspecified; without the sort the frames could play in a
        // different order on another machine.
        std::sort(names.begin(), names.end(), NaturalLess);
        for (const std::string& name : names)
            pFiles->push_back({prefix + name, projectDir / dirPart / name});
    }
    return ok;
}
