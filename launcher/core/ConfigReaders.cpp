/*
 * Takes lines and delimited fields out of a file byte by byte; both readers go on counting past
 * the end of the buffer, because that full count tells the shared helper where the NUL goes and
 * whether the text was cut.
 */
#include "launcher/core/ConfigReaders.h"

#include <climits>

namespace {

// Stores byte `ch` at index n when it fits before the terminating NUL.
inline void Store(char* pszBuf, int nCapacity, int n, char ch) {
    if (n < nCapacity - 1)
        pszBuf[n] = ch;
}

// Terminates the text of `nLength` bytes; reports whether it was cut.
inline void Terminate(char* pszBuf, int nCapacity, int nLength, BOOL* pbTooLong) {
    BOOL bTooLong = nLength > nCapacity - 1;
    pszBuf[bTooLong ? nCapacity - 1 : nLength] = '\0';
    if (pbTooLong != NULL)
        *pbTooLong = bTooLong;
}

} // namespace

int ReadLine(CFile* pFile, char* pszBuf, int nCapacity, BOOL* pbTooLong) {
    int n = 0;
    char chLast = '\0';
    for (;;) {
        char ch;
        if (pFile->Read(&ch, 1) == 0) {
            Terminate(pszBuf, nCapacity, n, pbTooLong);
            return n;
        }
        if (ch == '\n') {
            // For "ab", CR, LF the text ends at 2 but 3 is returned. The CR is remembered in
            // chLast, as the buffer may have been too small to keep it.
            Terminate(pszBuf, nCapacity, (n > 0 && chLast == '\r') ? n - 1 : n, pbTooLong);
            return n;
        }
        Store(pszBuf, nCapacity, n, ch);
        chLast = ch;
        // The count stays at INT_MAX rather than overflow on an endless line.
        if (n < INT_MAX)
            ++n;
    }
}

int ReadToken(CFile* pFile, char* pszBuf, int nCapacity, char chDelim, BOOL* pbTooLong) {
    int n = 0;
    for (;;) {
        char ch;
        if (pFile->Read(&ch, 1) == 0 || ch == chDelim) {
            Terminate(pszBuf, nCapacity, n, pbTooLong);
            return n;
        }
        Store(pszBuf, nCapacity, n, ch);
        if (n < INT_MAX)
            ++n;
    }
}
