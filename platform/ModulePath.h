// The running executable: its full path (from the system, per system half:
// ModulePath_posix.cpp reads /proc/self/exe, ModulePath_win32.cpp asks
// GetModuleFileName) and its name, the file name without directory and
// extension, which is the application's default name.
#pragma once

#include <string>

// Empty when the system cannot say.
std::string ModulePath();
// The characters that end a directory in ModulePath's result: '/' on POSIX,
// either slash on Windows.
extern const char* const kModulePathSeparators;

std::string ModuleName();
