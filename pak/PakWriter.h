// Writing pak archives: the authoring side of the reader.
//
// Layout written: 4 bytes holding the number of entries (not read by the
// reader), the directory of 32-bit entry positions from position 4, then the
// entries in order, each as 4 zero bytes, its 12-byte header (no extra
// bytes, reserved byte 0) and its packed data. Every entry holds one whole
// byte image, normally a BMP file with its 14-byte file header.
//
// Limits refused with a message: more than 65536 entries (entry numbers are
// 16-bit), an entry larger than kPakMaxUnpackedSize (the reader would refuse
// it), an archive reaching 2 GiB (positions are signed 32-bit), an unknown
// method.
#pragma once

#include "pak/PakEntryHeader.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

// Packs `nSize` bytes by method: kPakStored copies them, kPakLz (or
// kPakLzAlt) runs the LZ encoder, kPakDeflate writes a raw DEFLATE stream at
// zlib's level 9. False with a message for another method or a failure.
bool PakEncode(BYTE bMethod, const BYTE* pData, size_t nSize, std::vector<BYTE>* pPacked,
               std::string* pError);

// Parses "stored", "lz" or "deflate"; false for anything else.
bool PakMethodFromName(const std::string& name, BYTE* pMethod);
// "stored", "lz", "lz3", "deflate", or "method N" for the others.
std::string PakMethodName(BYTE bMethod);

class CPakWriter {
public:
    // Packs and appends one entry; false with a message when it cannot.
    bool AddEntry(const BYTE* pData, size_t nSize, BYTE bMethod, std::string* pError = NULL);
    bool AddEntry(const std::vector<BYTE>& data, BYTE bMethod, std::string* pError = NULL) {
        return AddEntry(data.data(), data.size(), bMethod, pError);
    }
    // Appends an entry whose packed bytes are given as they are (for
    // archives with unusual entries, e.g. methods without a decoder).
    bool AddPackedEntry(const std::vector<BYTE>& packed, DWORD dwUnpackedSize, BYTE bMethod,
                        std::string* pError = NULL);

    size_t GetCount() const { return m_entries.size(); }
    // Packed size of entry n (after AddEntry).
    size_t GetPackedSize(size_t n) const { return m_entries[n].packed.size(); }

    // The whole archive as bytes; false with a message when it would reach 2 GiB.
    bool Build(std::vector<BYTE>* pImage, std::string* pError = NULL) const;
    // Writes the archive to lpszPath (DOS paths accepted). The file appears
    // complete or not at all: it is written beside the target and renamed.
    bool WriteFile(LPCTSTR lpszPath, std::string* pError = NULL) const;

private:
    struct Entry {
        std::vector<BYTE> packed;
        DWORD dwUnpackedSize;
        BYTE bMethod;
    };
    std::vector<Entry> m_entries;
};

// Writes nSize bytes to lpszPath (DOS paths accepted), complete or not at
// all: the bytes go to a temporary file beside the target, which is then
// renamed over it, so a failed write leaves an existing file untouched.
bool PakWriteWholeFile(LPCTSTR lpszPath, const BYTE* pData, size_t nSize,
                       std::string* pError = NULL);

// One call for the common case: every entry packed by the same method.
bool WritePakFile(LPCTSTR lpszPath, const std::vector<std::vector<BYTE>>& entries, BYTE bMethod,
                  std::string* pError = NULL);
