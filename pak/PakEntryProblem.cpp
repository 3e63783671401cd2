// The pak reader's steps again, each checked against the file's length.

#include "pak/PakEntryProblem.h"

#include "pak/PakEntryHeader.h"
#include "pak/PakReader.h"
#include "platform/File.h"

#include <cstdint>
#include <cstring>

namespace {

// True only when all n bytes arrive, so a read that runs past the end of the file counts as a
// failure. Positions above 2^31 - 1 are refused before seeking.
bool ReadAt(CFile& file, int64_t pos, BYTE* pBuf, UINT n) {
    if (pos < 0 || pos > 0x7FFFFFFF)
        return false;
    file.Seek(pos, CFile::begin);
    return file.Read(pBuf, n) == n;
}

} // namespace

// The order of the checks is fixed: each position is computed from bytes the step before has read.
// The method byte is not examined.
std::string PakEntryProblem(LPCTSTR lpszPakFile, WORD nEntry) {
    // Built outside the try block because the last return needs it after an exception too.
    const std::string entry = "entry " + std::to_string(nEntry);
    try {
        CFile file;
        CFileException error;
        if (!file.Open(lpszPakFile, CFile::modeRead | CFile::typeBinary, &error)) {
            if (error.m_cause == CFileException::fileNotFound)
                return "not found";
            return std::string("cannot be opened: ") +
                   (error.m_lOsError > 0 ? std::strerror(static_cast<int>(error.m_lOsError))
                                         : "unknown error");
        }
        const int64_t length = file.GetLength();
        const std::string cut = "cut at byte " + std::to_string(length);
        BYTE buf[kPakEntryHeaderSize];
        // Entry 0's value sits at bytes 4 to 7, entry 3's at 16 to 19.
        const int64_t dirPos = 4 + 4 * static_cast<int64_t>(nEntry);
        if (!ReadAt(file, dirPos, buf, 4))
            return cut + ", before " + entry + "'s place in the directory (bytes " +
                   std::to_string(dirPos) + " to " + std::to_string(dirPos + 3) + ")";
        // Widened before the addition, so a value of 0xFFFFFFFF cannot wrap round to 3.
        const int64_t headerPos = static_cast<int64_t>(PakReadLe32(buf)) + 4;
        if (!ReadAt(file, headerPos, buf, kPakEntryHeaderSize))
            return cut + " of " + entry + " (its header needs bytes " + std::to_string(headerPos) +
                   " to " + std::to_string(headerPos + kPakEntryHeaderSize - 1) + ")";
        const PakEntryHeader header = PakParseEntryHeader(buf);
        const int64_t dataPos = headerPos + kPakEntryHeaderSize + header.wExtraSize;
        // Checked by arithmetic alone: 10 packed bytes at position 118 need a length of at least
        // 128.
        if (dataPos + header.dwPackedSize > length)
            return cut + " of " + entry + " (its data needs bytes " + std::to_string(dataPos) +
                   " to " + std::to_string(dataPos + header.dwPackedSize - 1) + ")";
        // A size of 14 would leave nothing after the dropped file header; 15 passes.
        if (header.dwUnpackedSize <= kBmpFileHeaderSize ||
            header.dwUnpackedSize > kPakMaxUnpackedSize)
            return entry + " declares " + std::to_string(header.dwUnpackedSize) +
                   " decoded bytes, which no picture has";
    } catch (...) {
        // Fall through to the plain answer.
    }
    return entry + " could not be read";
}
