// What a directory is besides its content, where the systems differ: who
// owns it and whether it is a mount point. brino-make replaces a data
// directory by renaming a new one into its place; it keeps the owner of the
// old one and refuses a mount point, which no rename can replace. One
// header, a POSIX half and a Windows half (DirectoryPlace_posix.cpp,
// DirectoryPlace_win32.cpp); plain types only.
#pragma once

#include <string>

// Gives `to` the owner and group of `from`, where this process may (the
// owner only as root; the group when it is one of ours). Links are not
// followed. False when the system refused; nothing is done on Windows, where
// a new file takes its folder's access rules.
bool CopyOwner(const std::string& from, const std::string& to);

// True when `dir` is a mount point (or a drive's root): another file system
// is mounted there, or it is the root of its own.
bool IsMountPoint(const std::string& dir);
