#include "launcher/core/ProgramLine.h"

#include <cstring>

int LengthToDot(const char* pszPath) {
    const char* pDot = std::strchr(pszPath, '.');
    return static_cast<int>(pDot != NULL ? pDot - pszPath : std::strlen(pszPath));
}

BOOL SplitProgramPath(const char* pszProgram, char* pszDir, char* pszFile, BOOL* pbHasDir) {
    // Back from the first dot (or the end) to the backslash before it; the
    // search stops at the start of the path.
    int n = LengthToDot(pszProgram);
    while (n >= 0 && pszProgram[n] != '\\')
        --n;
    const char* pszName = n >= 0 ? pszProgram + n + 1 : pszProgram;
    if (std::strlen(pszName) >= static_cast<size_t>(kHandoffFileSize) || n >= kHandoffDirSize)
        return FALSE;
    *pbHasDir = n >= 0;
    int nDir = n >= 0 ? n : 0;
    std::memcpy(pszDir, pszProgram, nDir);
    pszDir[nDir] = '\0';
    std::strcpy(pszFile, pszName);
    return TRUE;
}
