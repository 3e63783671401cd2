// Raw DEFLATE through zlib's inflate (window bits -15), one Z_FINISH call.
//
// Decisions:
// - zlib's own checks give the failure cases: reserved block type, stored
//   length mismatch, bad code sets, undefined codes, distances too far back,
//   data cut short, output full. Streams that break RFC 1951 in ways zlib
//   also refuses (a repeat code with no previous length, no code for the
//   end-of-block symbol, a lone one-bit code-length code) are rejected when
//   their block header is read; bytes of earlier blocks stay.
// - zlib's working memory goes through the platform's fault hook, so that a
//   test can make it unavailable; the call then returns non-zero having
//   written nothing.
// - An empty output is given a one-byte dummy target: zlib refuses a null
//   output pointer even when no byte is to be written.
#include "pak/PakInflate.h"

#include "platform/FaultInjection.h"

#include <cstdlib>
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

} // namespace

PakDecodeResult PakInflateChecked(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut,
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

int PakInflate(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut, DWORD dwUnpackedSize) {
    return PakInflateChecked(pPacked, dwPackedSize, pOut, dwUnpackedSize).status ==
                   PakDecodeStatus::kComplete
               ? 0
               : 1;
}
