// The hand-off to the chosen program: split its path into a directory and a
// file name, change into the directory, start the file name without waiting,
// and close the main frame.
//
// The path is split at the last backslash before its first dot, so dots in
// directory names (TOOLS\V1.2\RUN.EXE) keep the rest of the path with the
// file name. Decisions where the path gives no split point or is too long:
// - No backslash before the first dot (SETUP.EXE, or forward slashes only):
//   no change of directory; the whole path is the file name.
// - A file-name part of more than 1023 characters is refused: "Path error
//   in txt file" is shown, nothing is started and the screen closes, since
//   a shortened name could start some other program.
#pragma once

#include "platform/window/Wnd.h"

const int kHandoffDirSize = 4096;
const int kHandoffFileSize = 1024;

extern const char* const PATH_ERROR_TEXT;

// Index of the first dot in pszPath, or its length when it has none.
int LengthToDot(const char* pszPath);

// Splits pszProgram into pszDir (kHandoffDirSize bytes) and pszFile
// (kHandoffFileSize bytes). *pbHasDir is FALSE when there is no split point
// (then pszDir is empty). Returns FALSE, writing nothing, when the file name
// or directory would not fit.
BOOL SplitProgramPath(const char* pszProgram, char* pszDir, char* pszFile, BOOL* pbHasDir);

// The whole hand-off for pszProgram on behalf of pView: change of directory
// ("Path error in txt file" when it fails, then on all the same), start
// without waiting, then WM_CLOSE to pView's frame.
void HandOffToProgram(CWnd* pView, const char* pszProgram);
