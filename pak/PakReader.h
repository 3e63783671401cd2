// Reading one entry of a pak archive as a packed DIB.
//
// A pak file: 4 bytes not read; from position 4 a directory of 32-bit values
// V(n), one per entry number n; at V(n) 4 bytes not read, then the entry's
// PakEntryHeader, wExtraSize bytes skipped, and dwPackedSize bytes of packed
// data that decode to dwUnpackedSize bytes: a whole BMP file image, whose
// 14-byte file header the reader drops. All fields are little-endian.
#pragma once

#include "pak/PakDecodeStatus.h"
#include "pak/PakEntryHeader.h"
#include "platform/GlobalMemory.h"
#include "platform/WinTypes.h"

// Entries that decode to more than this are refused like a failed
// allocation: no picture of this system comes near it, and a damaged header
// must not make the reader claim gigabytes.
const DWORD kPakMaxUnpackedSize = 256u << 20;

// The entry's packed DIB (its decoded bytes after the first 14) in a
// movable, zero-initialised, unlocked global block that the caller frees
// with GlobalFree; NULL when the entry cannot be read. Opens and closes the
// file on every call, shows nothing and lets no exception escape.
HGLOBAL LoadPakEntry(LPCTSTR lpszPakFile, WORD nEntry);

// Entry nEntry's header as LoadPakEntry reads it, by the same steps up to
// the packed data, which is neither read nor decoded: cheap whatever the
// entry declares. FALSE when the entry would fail to load at those steps or
// for its size alone: the file cannot be opened, the directory value, the
// header or the packed data lie past the file's end, or the decoded size is
// one the reader refuses (0, 14 or less, above kPakMaxUnpackedSize). An
// entry that passes may still fail later (its data cannot be read, memory
// runs out). Lets no exception escape.
BOOL PakPeekEntry(LPCTSTR lpszPakFile, WORD nEntry, PakEntryHeader* pHeader);

// Frees the working storage that LoadPakEntry keeps for the calling thread
// from one call to the next (a few hundred KiB for full-screen frames).
void PakReleaseWorkingStorage();

// Decodes packed data by method into pOut (room for dwUnpackedSize bytes,
// zero-filled): 0 copies the stored bytes (no more than dwUnpackedSize),
// 2 and 3 run the LZ decoder, 4 inflates; other methods write nothing.
void PakDecode(BYTE bMethod, const BYTE* pPacked, BYTE* pOut, DWORD dwPackedSize,
               DWORD dwUnpackedSize);

// The same, reporting how many bytes were produced and why decoding ended.
PakDecodeResult PakDecodeChecked(BYTE bMethod, const BYTE* pPacked, BYTE* pOut, DWORD dwPackedSize,
                                 DWORD dwUnpackedSize);
