// The hand-off to the chosen program: split its path into a directory and a
// file name, change into the directory, start what the file name names
// without waiting, and close the main frame. What is started, and how,
// depends on what the file is (a native or Windows program, a document) or
// on the line being a link; see StartPlan.h.
//
// The path is split at the last backslash before its first dot, so dots in
// directory names (TOOLS\V1.2\RUN.EXE) keep the rest of the path with the
// file name. Decisions where the path gives no split point or is too long:
// - No backslash before the first dot (SETUP.EXE, or forward slashes only):
//   no change of directory; the whole path is the file name.
// - A file-name part of more than 1023 characters is refused: "Path error
//   in txt file" is shown, nothing is started and the screen closes, since
//   a shortened name could start some other program.
// - When nothing can be started (no such file, not allowed to run, a
//   Windows program and no Wine, no application for a document, or the
//   start itself failed), one message box says so, "Cannot start LINE:
//   REASON", before the screen closes: a silent close would look like a
//   start. "Path error in txt file" stays for the split and the change of
//   directory.
#pragma once

#include "platform/window/Wnd.h"

const int kHandoffDirSize = 4096;
const int kHandoffFileSize = 1024;

extern const char* const PATH_ERROR_TEXT;
extern const char* const CANNOT_START_TEXT; // "Cannot start", before " LINE: REASON"

// Index of the first dot in pszPath, or its length when it has none.
int LengthToDot(const char* pszPath);

// Splits pszProgram into pszDir (kHandoffDirSize bytes) and pszFile
// (kHandoffFileSize bytes). *pbHasDir is FALSE when there is no split point
// (then pszDir is empty). Returns FALSE, writing nothing, when the file name
// or directory would not fit.
BOOL SplitProgramPath(const char* pszProgram, char* pszDir, char* pszFile, BOOL* pbHasDir);

// The whole hand-off for pszProgram on behalf of pView: change of directory
// ("Path error in txt file" when it fails, then on all the same), start
// without waiting ("Cannot start ..." when nothing starts), then WM_CLOSE to
// pView's frame. Links skip the split and the change of directory.
void HandOffToProgram(CWnd* pView, const char* pszProgram);
