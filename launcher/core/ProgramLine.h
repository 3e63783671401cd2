// A button's program line split into the directory the program runs in and
// the file it names.
//
// The path is split at the last backslash before its first dot, so dots in
// directory names (TOOLS\V1.2\RUN.EXE) keep the rest of the path with the
// file name. Decisions where the path gives no split point or is too long:
// - No backslash before the first dot (SETUP.EXE, or forward slashes only):
//   no change of directory; the whole path is the file name.
// - A file-name part of more than 1023 characters, or a directory part of
//   more than 4095, is refused: the launcher shows "Path error in txt file",
//   starts nothing and closes, since a shortened name could start some
//   other program.
#pragma once

#include "platform/WinTypes.h"

const int kHandoffDirSize = 4096;
const int kHandoffFileSize = 1024;

// Index of the first dot in pszPath, or its length when it has none.
int LengthToDot(const char* pszPath);

// Splits pszProgram into pszDir (kHandoffDirSize bytes) and pszFile
// (kHandoffFileSize bytes). *pbHasDir is FALSE when there is no split point
// (then pszDir is empty). Returns FALSE, writing nothing, when the file name
// or directory would not fit.
BOOL SplitProgramPath(const char* pszProgram, char* pszDir, char* pszFile, BOOL* pbHasDir);
