#include "platform/DirectoryPlace.h"

#include <sys/stat.h>
#include <unistd.h>

bool CopyOwner(const std::string& from, const std::string& to) {
    struct stat a, b;
    if (::lstat(from.c_str(), &a) != 0 || ::lstat(to.c_str(), &b) != 0)
        return false;
    if (a.st_uid == b.st_uid && a.st_gid == b.st_gid)
        return true;
    // The owner needs root; the group alone may still be ours to give.
    if (::lchown(to.c_str(), a.st_uid, a.st_gid) == 0)
        return true;
    return ::lchown(to.c_str(), static_cast<uid_t>(-1), a.st_gid) == 0;
}

bool IsMountPoint(const std::string& dir) {
    // Another device than its parent's, or its parent itself (the root).
    struct stat self, parent;
    if (::stat(dir.c_str(), &self) != 0 || ::stat((dir + "/..").c_str(), &parent) != 0)
        return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}
