// The search itself: the current directory, then PATH; the system's half
// says what each place holds.

#include "platform/ProgramSearch.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

using namespace program_search;

namespace {

// The program `name` stands for in `dir`, or empty with *pErr made more
// precise when something was there.
std::string FindIn(const std::string& dir, const std::string& name, int* pErr) {
    for (const std::string& candidate : Candidates(dir, name)) {
        int e = ProgramError(candidate);
        if (e == 0)
            return candidate;
        if (*pErr == ENOENT)
            *pErr = e; // a match that cannot run says more than none
    }
    return std::string();
}

// The directories of PATH in order, empty entries left out.
std::vector<std::string> PathDirectories() {
    std::vector<std::string> dirs;
    const char* pszPath = std::getenv("PATH");
    if (pszPath == NULL)
        return dirs;
    const std::string path = pszPath;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(kPathListSeparator, start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            dirs.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return dirs;
}

} // namespace

std::string FindProgram(const char* cmdname) {
    if (cmdname == NULL || *cmdname == '\0') {
        errno = ENOENT;
        return std::string();
    }
    const std::string name = cmdname;
    int err = ENOENT;
    std::string found = FindIn(std::string(), name, &err);
    if (!found.empty())
        return found;
    if (!HasDirectoryPart(name)) {
        // Empty entries are left out: the current directory was tried first.
        for (const std::string& dir : PathDirectories()) {
            found = FindIn(dir, name, &err);
            if (!found.empty())
                return found;
        }
    }
    errno = err;
    return std::string();
}

std::string FindOnPath(const std::string& name) {
    if (name.empty() || HasDirectoryPart(name))
        return std::string();
    int err = ENOENT;
    for (const std::string& dir : PathDirectories()) {
        if (!std::filesystem::path(dir).is_absolute())
            continue;
        std::string found = FindIn(dir, name, &err);
        if (!found.empty())
            return found;
    }
    return std::string();
}
