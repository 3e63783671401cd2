// The executable's path on POSIX: the kernel's link /proc/self/exe.

#include "platform/ModulePath.h"

#include <climits>
#include <unistd.h>

const char* const kModulePathSeparators = "/";

std::string ModulePath() {
    std::string path(PATH_MAX, '\0');
    ssize_t n = ::readlink("/proc/self/exe", &path[0], path.size() - 1);
    path.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return path;
}
