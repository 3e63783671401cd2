// Inspecting a pak archive: directory values, entry headers and packed data,
// each checked against the file's length, for the archive tools. The
// launcher itself only uses LoadPakEntry.
//
// The archive stores no entry count. InferPakEntryCount takes the directory
// to end where the first entry could begin: walking the directory from
// entry 0, each value that points past the directory read so far bounds it
// (as does the file's end); a value pointing into the directory itself, such
// as an unused zero slot, or one whose entry header would lie past the end
// of the file, ends it.
#pragma once

#include "pak/PakEntryHeader.h"
#include "platform/File.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct PakEntryInfo {
    DWORD nEntry = 0;
    DWORD dwPosition = 0;     // the directory value V(n)
    int64_t dataPosition = 0; // where the packed data begins
    PakEntryHeader header{};
    std::string problem; // empty when header and packed data lie within the file
};

class CPakDirectory {
public:
    // False with a message when the file cannot be opened.
    bool Open(LPCTSTR lpszPath, std::string* pError);

    DWORD GetFileLength() const { return m_dwLength; }
    // The number of entries the directory appears to hold (see above).
    DWORD InferEntryCount();
    // Entry n's directory value and header; `problem` says what is missing.
    PakEntryInfo ReadEntry(DWORD nEntry);
    // The entry's packed data; false with a message when it cannot be read.
    bool ReadPacked(const PakEntryInfo& info, std::vector<BYTE>* pPacked, std::string* pError);

private:
    // Reads exactly n bytes at pos; false at the end of the file or on error.
    bool ReadAt(int64_t pos, BYTE* pBuf, DWORD n);

    CFile m_file;
    DWORD m_dwLength = 0;
};
