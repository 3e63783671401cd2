// Raw DEFLATE of pak method 4: the project's own decoder (DeflateDecoder.h)
// for streams that decode completely, zlib's inflate (window bits -15, one
// Z_FINISH call) for the rest.
//
// Decisions:
// - Whether a stream decodes completely is decided exactly as zlib decides
//   it, and such a stream's bytes are the same either way; what a failing
//   stream leaves in the block (how far zlib got, and why it stopped) is
//   zlib's own: the block is cleared of what the first decoder wrote and
//   the stream is run through zlib. Failing streams are rare and small.
// - zlib's failure cases: reserved block type, stored length mismatch, bad
//   code sets, undefined codes, distances too far back, data cut short,
//   output full. Streams that break RFC 1951 in ways zlib also refuses (a
//   repeat code with no previous length, no code for the end-of-block
//   symbol, a lone one-bit code-length code) are rejected when their block
//   header is read; bytes of earlier blocks stay.
// - Both decoders' working memory goes through the platform's fault hook,
//   so that a test can make it unavailable; the call then returns non-zero
//   having written nothing.
// - An empty output is given a one-byte dummy target: zlib refuses a null
//   output pointer even when no byte is to be written.
#include "pak/PakInflate.h"

#include "pak/DeflateDecoder.h"
#include "platform/FaultInjection.h"

#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace {

voidpf InflateAlloc(voidpf, uInt items, uInt size) {
    if (fault::ShouldFail())
        return Z_NULL;
    return std::calloc(items, size);
}

void InflateFree(voidpf, voidpf address) {
    std::free(address);
}

PakDecodeResult ZlibInflate(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut,
                            DWORD dwUnpackedSize) {
    BYTE dummy = 0;
    z_stream zs{};
    zs.zalloc = InflateAlloc;
    zs.zfree = InflateFree;
    zs.opaque = Z_NULL;
    zs.next_in = const_cast<Bytef*>(pPacked);
    zs.avail_in = dwPackedSize;
    if (inflateInit2(&zs, -15) != Z_OK)
        return {0, PakDecodeStatus::kNoMemory};
    zs.next_in = const_cast<Bytef*>(pPacked);
    zs.avail_in = dwPackedSize;
    zs.next_out = (pOut != NULL && dwUnpackedSize != 0) ? pOut : &dummy;
    zs.avail_out = (pOut != NULL) ? dwUnpackedSize : 0;
    const int rc = inflate(&zs, Z_FINISH);
    const DWORD produced = (pOut != NULL ? dwUnpackedSize : 0) - zs.avail_out;
    inflateEnd(&zs);

    PakDecodeStatus status;
    switch (rc) {
    case Z_STREAM_END:
        status = PakDecodeStatus::kComplete;
        break;
    case Z_MEM_ERROR:
        status = PakDecodeStatus::kNoMemory;
        break;
    case Z_DATA_ERROR:
    case Z_STREAM_ERROR:
        status = PakDecodeStatus::kBadStream;
        break;
    default: // Z_BUF_ERROR or Z_OK: no progress possible with what is left
        status = zs.avail_out == 0 ? PakDecodeStatus::kOutputFull : PakDecodeStatus::kInputEnded;
        break;
    }
    return {produced, status};
}

} // namespace

PakDecodeResult PakInflateChecked(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut,
                                  DWORD dwUnpackedSize) {
    const DeflateResult r = DeflateDecode(pPacked, dwPackedSize, pOut, dwUnpackedSize);
    switch (r.outcome) {
    case DeflateOutcome::kComplete:
        return {static_cast<DWORD>(r.nProduced), PakDecodeStatus::kComplete};
    case DeflateOutcome::kNoMemory:
        return {0, PakDecodeStatus::kNoMemory};
    case DeflateOutcome::kFailed:
        break;
    }
    if (r.nTouched != 0)
        std::memset(pOut, 0, r.nTouched);
    return ZlibInflate(pPacked, dwPackedSize, pOut, dwUnpackedSize);
}

int PakInflate(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut, DWORD dwUnpackedSize) {
    return PakInflateChecked(pPacked, dwPackedSize, pOut, dwUnpackedSize).status ==
                   PakDecodeStatus::kComplete
               ? 0
               : 1;
}
