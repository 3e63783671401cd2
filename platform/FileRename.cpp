// RenameFile: the C library's rename, or the system's replacing move on
// Windows.

#include "platform/FileRename.h"

#ifdef _WIN32
#include "platform/win32/Win32Runtime.h"
#else
#include <cstdio>
#endif

bool RenameFile(const char* lpszOldName, const char* lpszNewName) {
#ifdef _WIN32
    return win32::MoveReplacing(lpszOldName, lpszNewName);
#else
    return std::rename(lpszOldName, lpszNewName) == 0;
#endif
}
