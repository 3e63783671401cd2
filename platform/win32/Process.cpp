// _chdir, _spawnlp and the program search on Windows, where paths are
// native: no case or separator mapping, no execute bits.
//
// Decisions (the run-time library's own search, which _spawnlp users know):
// - A name is looked for relative to the current directory first and then,
//   when it has no path part, in each directory of PATH (';' separated).
// - A name whose last component has no extension is tried with .com, .exe,
//   .bat and .cmd in that order, never bare.
// - A directory where a program was looked for reports EACCES, as a file
//   that cannot run does on POSIX; nothing found at all reports ENOENT.
// - The start itself goes through the installed Backend like on every
//   system, so a headless session records it.

#include "platform/window/Process.h"

#include "platform/win32/Win32Runtime.h"
#include "platform/window/Backend.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace {

const char* const kProgramExtensions[] = {".com", ".exe", ".bat", ".cmd"};

// errno for `path` as a program: 0 when it is a regular file.
int ProgramError(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return ENOENT;
    return S_ISREG(st.st_mode) ? 0 : EACCES;
}

bool HasExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    size_t sep = name.find_last_of("\\/:");
    return dot != std::string::npos && (sep == std::string::npos || dot > sep);
}

// The program `name` stands for in `dir` (empty: the current directory):
// its path, or empty with *pErr made more precise when something was there.
std::string FindIn(const std::string& dir, const std::string& name, int* pErr) {
    std::string base = dir;
    if (!base.empty() && base.back() != '\\' && base.back() != '/')
        base += '\\';
    base += name;
    std::vector<std::string> candidates;
    if (HasExtension(name)) {
        candidates.push_back(base);
    } else {
        for (const char* ext : kProgramExtensions)
            candidates.push_back(base + ext);
    }
    for (const std::string& c : candidates) {
        int e = ProgramError(c);
        if (e == 0)
            return c;
        if (*pErr == ENOENT)
            *pErr = e; // a match that cannot run says more than none
    }
    return std::string();
}

} // namespace

int _chdir(const char* dirname) {
    if (dirname == NULL || *dirname == '\0') {
        errno = ENOENT;
        return -1;
    }
    return win32::ChangeDirectory(dirname) == 0 ? 0 : -1;
}

std::string FindProgram(const char* cmdname) {
    if (cmdname == NULL || *cmdname == '\0') {
        errno = ENOENT;
        return std::string();
    }
    std::string name = cmdname;
    int err = ENOENT;
    std::string found = FindIn(std::string(), name, &err);
    if (!found.empty())
        return found;
    bool bHasPathPart = name.find_first_of("\\/:") != std::string::npos;
    const char* pszPath = std::getenv("PATH");
    if (!bHasPathPart && pszPath != NULL) {
        std::string path = pszPath;
        size_t start = 0;
        while (start <= path.size()) {
            size_t semi = path.find(';', start);
            if (semi == std::string::npos)
                semi = path.size();
            std::string dir = path.substr(start, semi - start);
            start = semi + 1;
            if (dir.empty())
                continue; // the current directory was tried first
            found = FindIn(dir, name, &err);
            if (!found.empty())
                return found;
        }
    }
    errno = err;
    return std::string();
}

intptr_t _spawnlp(int mode, const char* cmdname, const char* arg0, ...) {
    std::vector<std::string> argv;
    if (arg0 != NULL) {
        argv.push_back(arg0);
        va_list ap;
        va_start(ap, arg0);
        while (const char* a = va_arg(ap, const char*))
            argv.push_back(a);
        va_end(ap);
    }
    if (mode != _P_NOWAIT || argv.empty()) {
        errno = EINVAL;
        return -1;
    }
    std::string host = FindProgram(cmdname);
    if (host.empty())
        return -1;
    return AfxGetBackend().StartProcess(host, argv);
}
