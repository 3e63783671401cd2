// The change of directory on Windows: the run-time library's own _chdir,
// reached through its import (direct.h), not the one CurrentDirectory.cpp
// defines. This file declares nothing else, so the two never meet.

#include <direct.h>
#include <string>

int ChangeHostDirectory(const std::string& hostPath) {
    return ::_chdir(hostPath.c_str());
}
