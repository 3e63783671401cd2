// The program search on Windows, where paths are native: PATH is ';'
// separated, a drive ("C:") is a directory part too, a name without an
// extension is tried with the run-time library's program extensions, and
// any regular file can run (there are no execute bits); a directory where a
// program was looked for reports EACCES, as a file that cannot run does on
// POSIX.

#include "platform/ProgramSearch.h"

#include <cerrno>
#include <sys/stat.h>

namespace program_search {

namespace {

const char* const kProgramExtensions[] = {".com", ".exe", ".bat", ".cmd"};

bool HasExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    size_t sep = name.find_last_of("\\/:");
    return dot != std::string::npos && (sep == std::string::npos || dot > sep);
}

} // namespace

const char kPathListSeparator = ';';

bool HasDirectoryPart(const std::string& name) {
    return name.find_first_of("\\/:") != std::string::npos;
}

std::vector<std::string> Candidates(const std::string& dir, const std::string& name) {
    std::string base = dir;
    if (!base.empty() && base.back() != '\\' && base.back() != '/')
        base += '\\';
    base += name;
    if (HasExtension(name))
        return {base};
    std::vector<std::string> candidates;
    for (const char* ext : kProgramExtensions)
        candidates.push_back(base + ext);
    return candidates;
}

int ProgramError(const std::string& hostPath) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0)
        return ENOENT;
    return S_ISREG(st.st_mode) ? 0 : EACCES;
}

} // namespace program_search
