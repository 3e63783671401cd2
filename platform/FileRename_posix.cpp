// RenameFile on POSIX: the C library's rename, which replaces an existing
// target atomically.

#include "platform/FileRename.h"

#include <cstdio>

bool RenameFile(const char* lpszOldName, const char* lpszNewName) {
    return std::rename(lpszOldName, lpszNewName) == 0;
}
