// Renaming a finished file over the one it replaces, the last step of every
// write that goes through a partial file first.
//
// Decisions: an existing target is replaced (the C library's rename does
// not on Windows, it fails there); on POSIX the replacement is atomic, on
// Windows it is MoveFileEx with MOVEFILE_REPLACE_EXISTING. Paths are host
// paths, already resolved.
#pragma once

// false with errno set when the file cannot be renamed.
bool RenameFile(const char* lpszOldName, const char* lpszNewName);
