// _chdir over the system's half: the name checks and the DOS path here,
// the change itself there. On Windows this file must not see direct.h,
// which declares the run-time library's own _chdir.

#include "platform/CurrentDirectory.h"

#include "platform/DosPath.h"

#include <cerrno>

int _chdir(const char* dirname) {
    if (dirname == NULL || *dirname == '\0') {
        errno = ENOENT;
        return -1;
    }
    return ChangeHostDirectory(ResolveDosPath(dirname)) == 0 ? 0 : -1;
}
