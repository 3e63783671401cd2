// LoadPakEntry and PakDecode.
//
// The reader follows a fixed order: open, directory value, entry header,
// skip the extra bytes, decoding block (allocated and locked), packed
// buffer, one read of the packed data, decode, release buffer and file,
// result block, copy without the file header. Failures in the first part
// throw (the file's own exceptions, the allocator's, or an int for our own
// failed allocations and locks) and end in one handler that releases what
// exists; failures of the result block are handled where they happen.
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
#include "pak/PakReader.h"

#include "pak/PakEntryHeader.h"
#include "pak/PakInflate.h"
#include "pak/PakLzDecode.h"
#include "platform/File.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Our own failures inside the reader's protected part.
const int kReadFailed = 0;

void ReadExactly(CFile& file, void* pBuf, DWORD nCount) {
    if (file.Read(pBuf, nCount) != nCount)
        throw kReadFailed;
}

} // namespace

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
    HGLOBAL hDecode = NULL;
    BYTE* pDecode = NULL; // set while the decoding block is locked
    BYTE* pPacked = NULL;
    PakEntryHeader header{};
    try {
        pFile = new CFile(lpszPakFile, CFile::modeRead | CFile::typeBinary);

        BYTE buf[kPakEntryHeaderSize];
        pFile->Seek(4 + 4 * static_cast<int64_t>(nEntry), CFile::begin);
        ReadExactly(*pFile, buf, 4);
        const DWORD dwEntryPos = PakReadLe32(buf);

        pFile->Seek(static_cast<int64_t>(dwEntryPos) + 4, CFile::begin);
        ReadExactly(*pFile, buf, kPakEntryHeaderSize);
        header = PakParseEntryHeader(buf);

        const int64_t dataPos = pFile->Seek(header.wExtraSize, CFile::current);
        if (dataPos + header.dwPackedSize > static_cast<int64_t>(pFile->GetLength()))
            throw kReadFailed;

        if (header.dwUnpackedSize > kPakMaxUnpackedSize)
            throw kReadFailed;
        hDecode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, header.dwUnpackedSize);
        if (hDecode == NULL)
            throw kReadFailed;
        pDecode = static_cast<BYTE*>(GlobalLock(hDecode));
        if (pDecode == NULL)
            throw kReadFailed;

        pPacked = new BYTE[header.dwPackedSize];
        ReadExactly(*pFile, pPacked, header.dwPackedSize);

        PakDecode(header.bMethod, pPacked, pDecode, header.dwPackedSize, header.dwUnpackedSize);

        delete[] pPacked;
        pPacked = NULL;
        delete pFile;
        pFile = NULL;
    } catch (...) {
        if (pDecode != NULL)
            GlobalUnlock(hDecode);
        if (hDecode != NULL)
            GlobalFree(hDecode);
        delete[] pPacked;
        delete pFile;
        return NULL;
    }

    // A zero-byte request fails, so entries of 14 bytes or less end here.
    const DWORD dwResultSize =
        header.dwUnpackedSize > kBmpFileHeaderSize ? header.dwUnpackedSize - kBmpFileHeaderSize : 0;
    HGLOBAL hResult = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, dwResultSize);
    if (hResult == NULL) {
        GlobalUnlock(hDecode);
        GlobalFree(hDecode);
        return NULL;
    }
    BYTE* pResult = static_cast<BYTE*>(GlobalLock(hResult));
    if (pResult == NULL) {
        GlobalUnlock(hDecode);
        GlobalFree(hDecode);
        GlobalFree(hResult);
        return NULL;
    }
    std::memcpy(pResult, pDecode + kBmpFileHeaderSize, dwResultSize);
    GlobalUnlock(hDecode);
    GlobalFree(hDecode);
    GlobalUnlock(hResult);
    return hResult;
}
