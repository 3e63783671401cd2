// CFile: a binary file over a POSIX descriptor, with the framework's contract:
// the opening constructor throws CFileException, Open returns FALSE; Read
// returns the count (0 at the end) and throws on a system error; Write
// throws on an error or a short write (disk full); the destructor closes.
//
// Decisions:
// - Paths go through ResolveDosPath, so data paths with backslashes and
//   upper-case names open unchanged on case-sensitive file systems.
// - Positions are signed 32-bit as on the original platform: a seek to a
//   position below 0 or at 2^31 or more throws badSeek. Seek takes a 64-bit
//   offset so that callers can pass DWORD arithmetic without wrap-around.
// - Share modes are accepted and not enforced (POSIX has no mandatory
//   sharing); directories cannot be opened as files, and an open for
//   reading only takes regular files (a FIFO or a device in a data file's
//   place would block or never end).
// - Descriptors are close-on-exec: a started program inherits none.
// - A path inside a disc image in use (ImageDirectory.h) opens the image's
//   file, read-only, with the same contract; an open for writing fails.
#pragma once

#include "platform/Exceptions.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class CFile {
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    static const int64_t kMaxPosition = 0x7FFFFFFF;

    CFile();
    // Opens or throws CFileException.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    virtual ~CFile();

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure; fills *pError when given.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    UINT Read(void* lpBuf, UINT nCount);
    void Write(const void* lpBuf, UINT nCount);
    // Returns the new position; throws badSeek outside 0 .. 2^31 - 1.
    LONG Seek(int64_t lOff, UINT nFrom);
    LONG GetPosition() const;
    DWORD GetLength() const;
    void Close();
    BOOL IsOpen() const { return m_hFile >= 0 || m_pImage != nullptr; }

    // Files open in the process through CFile (for leak checks in tests).
    static long OpenCount();

private:
    [[noreturn]] void ThrowOsError(int err) const;
    // Opens the disc image's file HOST names; 0 when done, else the error.
    // -1 when HOST lies outside the image in use.
    int OpenInImage(const std::string& host, UINT nOpenFlags);

    int m_hFile;
    // The disc image's file in place of a descriptor (see ImageDirectory.h).
    struct ImageFile;
    std::unique_ptr<ImageFile> m_pImage;
    std::string m_strFileName;
};
