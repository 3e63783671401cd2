// Names of the decoders' end states, as the archive tools print them.
#include "pak/PakDecodeStatus.h"

// Maps an end state to a fixed phrase in static storage, so the caller neither frees nor copies
// it.
const char* PakDecodeStatusText(PakDecodeStatus status) {
    switch (status) {
    case PakDecodeStatus::kComplete:
        return "complete";
    case PakDecodeStatus::kInputEnded:
        return "packed data ends inside a token or block";
    case PakDecodeStatus::kOutputFull:
        return "output full before the data ends";
    case PakDecodeStatus::kBadReference:
        return "back-reference before the start of the output";
    case PakDecodeStatus::kBadControl:
        return "control byte that is not a token";
    case PakDecodeStatus::kBadStream:
        return "damaged DEFLATE stream";
    case PakDecodeStatus::kNoMemory:
        return "out of memory";
    case PakDecodeStatus::kNoDecoder:
        return "method has no decoder";
    }
    // Each enumerator returns above, so this is reached by a value outside them, such as an
    // integer cast to the type.
    return "unknown";
}
