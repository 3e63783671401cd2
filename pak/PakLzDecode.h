// The escape-byte LZ decoder of pak methods 2 and 3.
//
// Packed data: byte 0 is the escape value E; then tokens to the end of the
// data. A byte other than E is a literal; E opens a token whose control byte
// says what follows: 0x00 an escaped E, 0x80..0xFF a run of a 1..4-byte
// pattern repeated 2..33 times, 0x20..0x7F a back-reference into the output
// produced so far (1/2/4-byte offset field, 4..19 bytes in the control byte
// or a 1/2/4-byte length field). Multi-byte fields are little-endian. The
// format's fields and widths are in PakLzFormat.h.
//
// Bounds: the decoder reads nothing at or past pPacked + dwPackedSize, reads
// nothing before pOut, and writes nothing at or past pOut + dwUnpackedSize.
// It stops at the first token that would cross one of them or is not a token;
// see PakLzDecode.cpp for what it writes of that token.
#pragma once

#include "pak/PakDecodeStatus.h"
#include "platform/WinTypes.h"

// Bytes past what the stream produces are zero afterwards only if they were
// before: the fast loop's stores past the final position are zeroed again,
// nothing else there is written. The reader's decoding block is not filled
// in advance; it zeroes what follows the produced bytes itself.
void PakLzDecode(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut, DWORD dwUnpackedSize);

// The same decoding, reporting how many bytes were produced and why it ended.
PakDecodeResult PakLzDecodeChecked(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut,
                                   DWORD dwUnpackedSize);
