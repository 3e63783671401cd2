// The DEFLATE decoder of pak method 4: raw RFC 1951 streams held whole in
// memory, decoded straight into the caller's block with tables built per
// block and a fast loop inside worked-out margins.
//
// It decides one thing exactly as zlib's raw inflate does: whether a stream
// decodes completely into the block (the final block ends within the packed
// data, no code, distance or header that zlib refuses, no byte past the
// block's end), and when it does, the bytes. How a failing stream ends and
// what of it stays in the block is left to zlib (PakInflate reruns it), so
// this decoder only has to say that it failed and which bytes it touched.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>

enum class DeflateOutcome {
    kComplete, // the final block ended; the bytes are the stream's
    kFailed,   // the stream does not decode completely into the block
    kNoMemory  // the decoder's tables could not be had; nothing was written
};

struct DeflateResult {
    DeflateOutcome outcome;
    size_t nProduced; // kComplete: bytes the stream decoded to
    // kFailed: the block's first nTouched bytes may have been written (the
    // rest is untouched). kComplete: every byte past nProduced is as it was,
    // provided the block arrived zero-filled.
    size_t nTouched;
};

// pOut must arrive zero-filled: the fast loop's wide stores may run a few
// bytes past the output position and are zeroed again when the stream ends.
DeflateResult DeflateDecode(const BYTE* pPacked, size_t nPacked, BYTE* pOut, size_t nCapacity);
