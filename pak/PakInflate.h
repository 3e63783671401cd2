// DEFLATE decoding of pak method 4: one raw RFC 1951 stream (no zlib or gzip
// wrapper) held whole in memory, decoded in one call straight into the
// caller's block, with zlib's verdict and zlib's partial output on failure.
#pragma once

#include "pak/PakDecodeStatus.h"
#include "platform/WinTypes.h"

// 0 when the final block has been decoded completely; non-zero when decoding
// stopped before it (damaged data, data cut short, output full, no memory).
// Bytes decoded so far stay in pOut; the rest keeps its contents (zero in the
// reader's decoding block, which pOut must be: see DeflateDecoder.h). Nothing
// outside the two buffers is touched.
int PakInflate(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut, DWORD dwUnpackedSize);

// The same decoding, reporting how many bytes were produced and why it ended.
PakDecodeResult PakInflateChecked(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut,
                                  DWORD dwUnpackedSize);
