// The program search on POSIX: PATH is ':' separated, names are DOS paths
// resolved case-insensitively, and a program is an executable regular file.

#include "platform/ProgramSearch.h"

#include "platform/DosPath.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace program_search {

const char kPathListSeparator = ':';

bool HasDirectoryPart(const std::string& name) {
    return name.find_first_of("\\/") != std::string::npos;
}

std::vector<std::string> Candidates(const std::string& dir, const std::string& name) {
    return {ResolveDosPath((dir.empty() ? name : dir + "/" + name).c_str())};
}

int ProgramError(const std::string& hostPath) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0)
        return ENOENT;
    if (!S_ISREG(st.st_mode) || ::access(hostPath.c_str(), X_OK) != 0)
        return EACCES;
    return 0;
}

} // namespace program_search
