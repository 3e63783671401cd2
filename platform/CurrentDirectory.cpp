// _chdir over the system's half: the name checks and the DOS path here,
// the change itself there. On Windows this file must not see direct.h,
// which declares the run-time library's own _chdir.

#include "platform/CurrentDirectory.h"

#include "platform/DosPath.h"
#include "platform/ImageDirectory.h"

#include <cerrno>
#include <filesystem>

int _chdir(const char* dirname) {
    if (dirname == NULL || *dirname == '\0') {
        errno = ENOENT;
        return -1;
    }
    return ReturnToDirectory(ResolveDosPath(dirname));
}

std::string CurrentDirectoryPath() {
    if (InImageDirectory()) {
        std::string here;
        if (ResolveInImage(".", &here))
            return here;
    }
    std::error_code ec;
    const std::string dir = std::filesystem::current_path(ec).string();
    return ec ? std::string() : dir;
}

int ReturnToDirectory(const std::string& path) {
    const int inImage = ChangeImageDirectory(path);
    if (inImage != 1)
        return inImage;
    if (ChangeHostDirectory(path) != 0)
        return -1;
    LeftImageDirectory();
    return 0;
}
