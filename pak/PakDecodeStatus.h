// What a decoder can tell about one call: how many bytes it produced and why
// it ended. The launcher's reader ignores this (damaged data still yields a
// picture, with zero bytes where nothing was decoded); the archive tools use
// it to report entries that stop early or decode to the wrong length.
#pragma once

#include "platform/WinTypes.h"

enum class PakDecodeStatus {
    kComplete,   // the packed data was consumed to its end (LZ) or the final block ended (DEFLATE)
    kInputEnded, // a token or block was cut short by the end of the packed data
    kOutputFull, // the output block was full while the data still had bytes to produce
    kBadReference, // a back-reference pointing before the output's start, or not backwards
    kBadControl,   // an LZ control byte that is not a token
    kBadStream,    // DEFLATE data that breaks the format
    kNoMemory,     // the DEFLATE decoder's working memory could not be had
    kNoDecoder     // a method value that has no decoder
};

struct PakDecodeResult {
    DWORD dwProduced; // bytes written from the start of the output
    PakDecodeStatus status;
};

// A short English name for the status, for tool output.
const char* PakDecodeStatusText(PakDecodeStatus status);
