// _chdir, _spawnlp and the program search: the current directory first,
// then PATH for a bare name; a match that cannot run reports EACCES.

#include "platform/window/Process.h"

#include "platform/DosPath.h"
#include "platform/window/Backend.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// errno for `path` as a program: 0 when it is an executable regular file.
int ProgramError(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return ENOENT;
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0)
        return EACCES;
    return 0;
}

} // namespace

int _chdir(const char* dirname) {
    if (dirname == NULL || *dirname == '\0') {
        errno = ENOENT;
        return -1;
    }
    std::string host = ResolveDosPath(dirname);
    return ::chdir(host.c_str()) == 0 ? 0 : -1;
}

std::string FindProgram(const char* cmdname) {
    if (cmdname == NULL || *cmdname == '\0') {
        errno = ENOENT;
        return std::string();
    }
    std::string name = cmdname;
    std::string host = ResolveDosPath(cmdname);
    int err = ProgramError(host);
    if (err == 0)
        return host;
    bool bHasPathPart = name.find_first_of("\\/") != std::string::npos;
    const char* pszPath = ::getenv("PATH");
    if (!bHasPathPart && pszPath != NULL) {
        std::string path = pszPath;
        size_t start = 0;
        while (start <= path.size()) {
            size_t colon = path.find(':', start);
            if (colon == std::string::npos)
                colon = path.size();
            std::string dir = path.substr(start, colon - start);
            start = colon + 1;
            if (dir.empty())
                continue; // the current directory was tried first
            std::string candidate = ResolveDosPath((dir + "/" + name).c_str());
            int e = ProgramError(candidate);
            if (e == 0)
                return candidate;
            if (err == ENOENT)
                err = e; // a match that cannot run says more than none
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
