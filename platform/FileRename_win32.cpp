// RenameFile on Windows: the C library's rename fails when the target
// exists, so the system's move with MOVEFILE_REPLACE_EXISTING does it; its
// error becomes the nearest errno.

#include "platform/FileRename.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <errno.h>

bool RenameFile(const char* lpszOldName, const char* lpszNewName) {
    if (::MoveFileExA(lpszOldName, lpszNewName, MOVEFILE_REPLACE_EXISTING))
        return true;
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        errno = ENOENT;
        break;
    case ERROR_NOT_SAME_DEVICE:
        errno = EXDEV;
        break;
    default:
        errno = EACCES;
        break;
    }
    return false;
}
