// The framework's exceptions, thrown by value and caught by reference.
// Out-of-memory is the language's own std::bad_alloc (what a failed `new`
// raises), so no separate memory exception class exists.
#pragma once

#include <exception>
#include <string>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "CException"; }
};

class CFileException : public CException {
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException(int cause = none, long lOsError = -1, const std::string& fileName = "")
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(fileName) {}

    const char* what() const noexcept override { return "CFileException"; }

    // Maps a POSIX errno value to the cause codes above.
    static int OsErrorToCause(long lOsError);

    int m_cause;
    long m_lOsError;
    std::string m_strFileName;
};
