// LoadPakEntry and PakDecode.
//
// The reader follows a fixed order: open, directory value, entry header,
// skip the extra bytes, decoding block, packed buffer, one read of the
// packed data, decode, close the file, result block (allocated and
// locked), copy without the file header. Failures in the first part
// throw, the file's CFileException (also for a short read or a header the
// reader refuses) or the allocator's std::bad_alloc, and end in one handler
// that releases what exists; failures of the result block are handled where
// they happen.
//
// Decisions beyond the plain steps:
// - A read that returns fewer bytes than asked for (an entry number past
//   the directory, positions or sizes past the end of the file) fails the
//   entry: bytes that were never read are not decoded or returned. The
//   packed size is checked against the file's length before the buffer is
//   allocated, so a damaged size fails without a huge allocation.
// - File positions are computed in 64 bits; positions of 2^31 or more fail
//   in CFile::Seek.
// - Entries whose dwUnpackedSize exceeds kPakMaxUnpackedSize fail as an
//   allocation would; entries of 14 bytes or less fail at the result block.
// - PakPeekEntry follows the same steps up to the packed data, so that a
//   caller can learn what a run of entries declares before decoding any.
// - The decoding block and the packed buffer are working storage of the
//   reader's thread, kept from one call to the next (up to 8 MiB each):
//   a launcher loads up to 257 frames in a row, and on a virtual machine
//   the first touch of fresh pages costs more than decoding into them.
//   PakReleaseWorkingStorage() lets them go.
// - Nothing is zero-filled in advance: the decoding block gets zeros from
//   the end of what the decoder produced, the result block is copied in
//   whole (and zeroed past it, should the block be larger). The content is
//   what zero-initialised blocks would hold.
#include "pak/PakReader.h"

#include "pak/PakEntryHeader.h"
#include "pak/PakInflate.h"
#include "pak/PakLzDecode.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// A read that comes short fails as a read past the end of the file.
void ReadExactly(CFile& file, void* pBuf, DWORD nCount) {
    if (file.Read(pBuf, nCount) != nCount)
        throw CFileException(CFileException::endOfFile);
}

// Working storage kept from one call to the next: a launcher loads all its
// frames in a row, and fresh blocks for each would cost a page fault per
// 4 KiB on every frame. Storage above kKeepBytes is let go after the call.
const DWORD kKeepBytes = 8u << 20;

class WorkBuffer {
public:
    // Room for n bytes (n >= 1); the content is not kept. Throws on failure.
    BYTE* Reserve(DWORD n) {
        if (n > m_size) {
            Release();
            m_p = new BYTE[n];
            m_size = n;
        }
        return m_p;
    }
    void Release() {
        delete[] m_p;
        m_p = NULL;
        m_size = 0;
    }
    void TrimTo(DWORD nKeep) {
        if (m_size > nKeep)
            Release();
    }
    ~WorkBuffer() { Release(); }

private:
    BYTE* m_p = NULL;
    DWORD m_size = 0;
};

struct WorkingStorage {
    WorkBuffer decode; // the decoding block
    WorkBuffer packed; // the packed data as read
    void Trim() {
        decode.TrimTo(kKeepBytes);
        packed.TrimTo(kKeepBytes);
    }
};

thread_local WorkingStorage t_work;

// The reader's first steps, up to the packed data: the directory value, the
// entry header, the extra bytes skipped, and the checks that need no more
// than these (the packed data lies within the file, the decoded size is one
// the reader takes). Leaves the file at the packed data; throws on failure.
PakEntryHeader ReadEntryHeader(CFile& file, WORD nEntry) {
    BYTE buf[kPakEntryHeaderSize];
    file.Seek(4 + 4 * static_cast<int64_t>(nEntry), CFile::begin);
    ReadExactly(file, buf, 4);
    const DWORD dwEntryPos = PakReadLe32(buf);

    file.Seek(static_cast<int64_t>(dwEntryPos) + 4, CFile::begin);
    ReadExactly(file, buf, kPakEntryHeaderSize);
    const PakEntryHeader header = PakParseEntryHeader(buf);

    const int64_t dataPos = file.Seek(header.wExtraSize, CFile::current);
    if (dataPos + header.dwPackedSize > static_cast<int64_t>(file.GetLength()))
        throw CFileException(CFileException::endOfFile);

    if (header.dwUnpackedSize > kPakMaxUnpackedSize || header.dwUnpackedSize == 0)
        throw CFileException(CFileException::invalidFile);
    return header;
}

} // namespace

BOOL PakPeekEntry(LPCTSTR lpszPakFile, WORD nEntry, PakEntryHeader* pHeader) {
    try {
        CFile file(lpszPakFile, CFile::modeRead | CFile::typeBinary);
        *pHeader = ReadEntryHeader(file, nEntry);
    } catch (...) {
        return FALSE;
    }
    // The result block LoadPakEntry would ask for: a zero-byte request fails.
    return pHeader->dwUnpackedSize > kBmpFileHeaderSize;
}

PakDecodeResult PakDecodeChecked(BYTE bMethod, const BYTE* pPacked, BYTE* pOut, DWORD dwPackedSize,
                                 DWORD dwUnpackedSize) {
    switch (bMethod) {
    case kPakStored: {
        const DWORD n = std::min(dwPackedSize, dwUnpackedSize);
        if (n != 0)
            std::memcpy(pOut, pPacked, n);
        PakDecodeStatus status = PakDecodeStatus::kComplete;
        if (dwPackedSize > dwUnpackedSize)
            status = PakDecodeStatus::kOutputFull;
        else if (dwPackedSize < dwUnpackedSize)
            status = PakDecodeStatus::kInputEnded;
        return {n, status};
    }
    case kPakLz:
    case kPakLzAlt:
        return PakLzDecodeChecked(pPacked, dwPackedSize, pOut, dwUnpackedSize);
    case kPakDeflate:
        return PakInflateChecked(pPacked, dwPackedSize, pOut, dwUnpackedSize);
    default:
        return {0, PakDecodeStatus::kNoDecoder};
    }
}

void PakDecode(BYTE bMethod, const BYTE* pPacked, BYTE* pOut, DWORD dwPackedSize,
               DWORD dwUnpackedSize) {
    PakDecodeChecked(bMethod, pPacked, pOut, dwPackedSize, dwUnpackedSize);
}

HGLOBAL LoadPakEntry(LPCTSTR lpszPakFile, WORD nEntry) {
    CFile* pFile = NULL;
    BYTE* pDecode = NULL;
    PakEntryHeader header{};
    try {
        pFile = new CFile(lpszPakFile, CFile::modeRead | CFile::typeBinary);
        header = ReadEntryHeader(*pFile, nEntry);
        pDecode = t_work.decode.Reserve(header.dwUnpackedSize);
        BYTE* pPacked = t_work.packed.Reserve(header.dwPackedSize);
        ReadExactly(*pFile, pPacked, header.dwPackedSize);

        // Bytes the decoder did not write read as zero, as in a zero-filled block.
        const DWORD dwProduced = PakDecodeChecked(header.bMethod, pPacked, pDecode,
                                                  header.dwPackedSize, header.dwUnpackedSize)
                                     .dwProduced;
        std::memset(pDecode + dwProduced, 0, header.dwUnpackedSize - dwProduced);

        delete pFile;
        pFile = NULL;
    } catch (...) {
        delete pFile;
        t_work.Trim();
        return NULL;
    }

    // A zero-byte request fails, so entries of 14 bytes or less end here.
    const DWORD dwResultSize =
        header.dwUnpackedSize > kBmpFileHeaderSize ? header.dwUnpackedSize - kBmpFileHeaderSize : 0;
    HGLOBAL hResult = GlobalAlloc(GMEM_MOVEABLE, dwResultSize);
    BYTE* pResult = hResult != NULL ? static_cast<BYTE*>(GlobalLock(hResult)) : NULL;
    if (pResult == NULL) {
        if (hResult != NULL)
            GlobalFree(hResult);
        t_work.Trim();
        return NULL;
    }
    std::memcpy(pResult, pDecode + kBmpFileHeaderSize, dwResultSize);
    const SIZE_T dwBlockSize = GlobalSize(hResult);
    if (dwBlockSize > dwResultSize)
        std::memset(pResult + dwResultSize, 0, dwBlockSize - dwResultSize);
    GlobalUnlock(hResult);
    t_work.Trim();
    return hResult;
}

void PakReleaseWorkingStorage() {
    t_work.decode.Release();
    t_work.packed.Release();
}
