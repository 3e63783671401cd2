// Reading an archive's layout for inspection, every position checked.
#include "pak/PakDirectory.h"

#include <algorithm>
#include <cstring>

// Finds entries through a table of 32-bit positions that starts at byte 4 of the archive. Open
// must succeed first, as it records the length that ReadAt checks requests against. ReadEntry
// turns an index into header and data positions, and ReadPacked loads the data they describe. A
// layout fault travels in the entry's problem text, which makes ReadPacked refuse it.
bool CPakDirectory::Open(LPCTSTR lpszPath, std::string* pError) {
    CFileException error;
    if (!m_file.Open(lpszPath, CFile::modeRead | CFile::typeBinary, &error)) {
        *pError = std::string("cannot open ") + lpszPath +
                  (error.m_lOsError > 0
                       ? ": " + std::string(std::strerror(static_cast<int>(error.m_lOsError)))
                       : std::string());
        return false;
    }
    m_dwLength = m_file.GetLength();
    return true;
}

bool CPakDirectory::ReadAt(int64_t pos, BYTE* pBuf, DWORD n) {
    if (pos < 0 || pos + n > static_cast<int64_t>(m_dwLength) || pos > CFile::kMaxPosition)
        return false;
    try {
        m_file.Seek(pos, CFile::begin);
        return m_file.Read(pBuf, n) == n;
    } catch (const CFileException&) {
        return false;
    }
}

DWORD CPakDirectory::InferEntryCount() {
    int64_t bound = m_dwLength;
    DWORD count = 0;
    // The table must end before the lowest position seen, kept in bound. If the first two slots
    // hold 12 and 40, a third would end at 16, past 12, so the count is 2.
    while (count < 65536 && 4 + 4 * (static_cast<int64_t>(count) + 1) <= bound) {
        BYTE buf[4];
        if (!ReadAt(4 + 4 * static_cast<int64_t>(count), buf, 4))
            break;
        const int64_t v = PakReadLe32(buf);
        if (v < 4 + 4 * (static_cast<int64_t>(count) + 1) ||
            v + 4 + kPakEntryHeaderSize > static_cast<int64_t>(m_dwLength))
            break;
        bound = std::min(bound, v);
        ++count;
    }
    return count;
}

PakEntryInfo CPakDirectory::ReadEntry(DWORD nEntry) {
    PakEntryInfo info;
    info.nEntry = nEntry;
    BYTE buf[kPakEntryHeaderSize];
    if (!ReadAt(4 + 4 * static_cast<int64_t>(nEntry), buf, 4)) {
        info.problem = "directory ends before this entry";
        return info;
    }
    info.dwPosition = PakReadLe32(buf);
    // The stored position is 4 less than the header's place. Widening before the addition keeps
    // values near 2^32 from wrapping to a small offset.
    const int64_t headerPos = static_cast<int64_t>(info.dwPosition) + 4;
    if (!ReadAt(headerPos, buf, kPakEntryHeaderSize)) {
        info.problem = "entry header lies past the end of the file";
        return info;
    }
    info.header = PakParseEntryHeader(buf);
    info.dataPosition = headerPos + kPakEntryHeaderSize + info.header.wExtraSize;
    // The parsed header stays filled in here, so a caller can still show it beside the problem.
    if (info.dataPosition + info.header.dwPackedSize > static_cast<int64_t>(m_dwLength))
        info.problem = "packed data runs past the end of the file";
    return info;
}

bool CPakDirectory::ReadPacked(const PakEntryInfo& info, std::vector<BYTE>* pPacked,
                               std::string* pError) {
    if (!info.problem.empty()) {
        *pError = info.problem;
        return false;
    }
    // For an entry from ReadEntry, an empty problem bounds this allocation by the file's length.
    pPacked->assign(info.header.dwPackedSize, 0);
    if (info.header.dwPackedSize != 0 &&
        !ReadAt(info.dataPosition, pPacked->data(), info.header.dwPackedSize)) {
        *pError = "cannot read the packed data";
        return false;
    }
    return true;
}
