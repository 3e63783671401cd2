// The run-time library's directory change, as the hand-off and brino-check
// use it: _chdir returns 0 on success, -1 (errno set) on failure; an empty
// or NULL name fails with ENOENT. The name is a DOS path and goes through
// ResolveDosPath. While a disc image is the current directory, a path in
// it changes the folder inside the image (ImageDirectory.h).
#pragma once

#include <string>

int _chdir(const char* dirname);

// The current directory as a host path (inside a disc image in use, the
// image's path and the folder: ImageDirectory.h); empty when unknown.
std::string CurrentDirectoryPath();
// Changes back to a directory CurrentDirectoryPath gave: 0, or -1 with
// errno set.
int ReturnToDirectory(const std::string& path);

// The system's own change of directory to a host path, in each system's
// half (CurrentDirectory_posix.cpp, CurrentDirectory_win32.cpp): 0, or -1
// with errno set.
int ChangeHostDirectory(const std::string& hostPath);
