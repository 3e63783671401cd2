// The 12-byte header that precedes each entry's packed data in a pak file,
// and the method values it may carry.
//
// The header is read and written field by field in little-endian order, never
// as a raw struct, so the layout holds whatever the host's byte order and
// padding. The two sizes bound every decoder: input is never read past
// dwPackedSize bytes, output never written past dwUnpackedSize bytes.
#pragma once

#include "platform/WinTypes.h"

struct PakEntryHeader {
    DWORD dwPackedSize;   // bytes of packed data stored in the archive
    DWORD dwUnpackedSize; // bytes the packed data decodes to (a whole BMP file image)
    BYTE bMethod;         // one of the PakMethod values; others decode to nothing
    BYTE bReserved;       // not interpreted
    WORD wExtraSize;      // bytes skipped between this header and the packed data
};

enum PakMethod : BYTE {
    kPakStored = 0,
    kPakLz = 2,
    kPakLzAlt = 3, // same decoder as kPakLz
    kPakDeflate = 4
};

// Size of the header in the file.
const DWORD kPakEntryHeaderSize = 12;
// The BITMAPFILEHEADER that every decoded entry begins with and the reader drops.
const DWORD kBmpFileHeaderSize = 14;

// Little-endian field access shared by the reader, the writer and the tools.
inline DWORD PakReadLe32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
           static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24;
}
inline WORD PakReadLe16(const BYTE* p) {
    return static_cast<WORD>(p[0] | p[1] << 8);
}
inline void PakWriteLe32(BYTE* p, DWORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}
inline void PakWriteLe16(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

inline PakEntryHeader PakParseEntryHeader(const BYTE* p) {
    PakEntryHeader h;
    h.dwPackedSize = PakReadLe32(p);
    h.dwUnpackedSize = PakReadLe32(p + 4);
    h.bMethod = p[8];
    h.bReserved = p[9];
    h.wExtraSize = PakReadLe16(p + 10);
    return h;
}
