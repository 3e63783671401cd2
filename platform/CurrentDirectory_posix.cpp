// The change of directory on POSIX: chdir.

#include "platform/CurrentDirectory.h"

#include <unistd.h>

int ChangeHostDirectory(const std::string& hostPath) {
    return ::chdir(hostPath.c_str());
}
