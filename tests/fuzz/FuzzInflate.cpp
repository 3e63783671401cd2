// Fuzzes the DEFLATE decoding of method-4 entries over arbitrary output
// capacities (the first three input bytes choose one, see FuzzSupport.h;
// the rest is the raw stream).
//
// The reference is zlib driven the other way: a streaming inflate into small
// output chunks, which never sees the block's end. Properties:
// - the output block and the packed data are exactly-sized heap blocks
//   (AddressSanitizer sees any access past them); a second run into a block
//   followed by canary bytes checks the same without a sanitizer;
// - the block holds a prefix of the reference's output and zeros after it;
// - a stream that ends within the block decodes completely with result 0;
//   a stream with more to give fills the block exactly and reports it full;
//   a stream that breaks off or is damaged before the block is full gives
//   every byte the reference gave and the same reason;
// - the plain entry point's result is 0 exactly when decoding completed.
#include "tests/fuzz/FuzzSupport.h"

#include "pak/PakInflate.h"

#include <cstring>
#include <memory>
#include <vector>
#include <zlib.h>

namespace {

// The reference decodes until the stream ends or it has more than this
// many bytes, more than any explicit capacity.
const size_t kLengthProbe = 1 << 12;
const size_t kChunk = 509;
const size_t kCanaryBytes = 64;
const uint8_t kCanary = 0xA5;

struct Reference {
    std::vector<uint8_t> bytes;
    PakDecodeStatus status; // how the stream ended, unless bMore
    bool bMore;             // stopped past kLengthProbe bytes with the stream still going
};

// Kept from run to run (see the LZ target): `r` is cleared, not rebuilt.
void InflateInChunks(const uint8_t* packed, size_t size, Reference& r) {
    r.bytes.clear();
    r.status = PakDecodeStatus::kInputEnded;
    r.bMore = true;
    z_stream zs{};
    FUZZ_CHECK(inflateInit2(&zs, -15) == Z_OK);
    zs.next_in = const_cast<Bytef*>(packed);
    zs.avail_in = static_cast<uInt>(size);
    static std::vector<uint8_t> chunk(kChunk);
    while (r.bytes.size() <= kLengthProbe) {
        zs.next_out = chunk.data();
        zs.avail_out = static_cast<uInt>(chunk.size());
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const size_t n = chunk.size() - zs.avail_out;
        r.bytes.insert(r.bytes.end(), chunk.begin(), chunk.begin() + n);
        if (rc == Z_STREAM_END || rc == Z_DATA_ERROR) {
            r.status =
                rc == Z_STREAM_END ? PakDecodeStatus::kComplete : PakDecodeStatus::kBadStream;
            r.bMore = false;
            break;
        }
        FUZZ_CHECK(rc == Z_OK || rc == Z_BUF_ERROR);
        if (n == 0 && (zs.avail_in == 0 || rc == Z_BUF_ERROR)) {
            r.bMore = false; // the data ended before the final block
            break;
        }
    }
    inflateEnd(&zs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < fuzz::kCapacityHeader)
        return 0;
    const fuzz::CapacityChoice choice = fuzz::ReadCapacityChoice(data);
    const size_t nPacked = size - fuzz::kCapacityHeader;
    std::unique_ptr<BYTE[]> in(new BYTE[nPacked]);
    if (nPacked != 0)
        std::memcpy(in.get(), data + fuzz::kCapacityHeader, nPacked);

    static Reference ref;
    static std::vector<BYTE> fenced;
    InflateInChunks(in.get(), nPacked, ref);
    const size_t nRef = ref.bytes.size();
    // A stream still going has more than nRef bytes: never offer room for all.
    const size_t cap = fuzz::Capacity(choice, ref.bMore && nRef > 0 ? nRef - 1 : nRef);

    std::unique_ptr<BYTE[]> out(new BYTE[cap]());
    const PakDecodeResult got = PakInflateChecked(in.get(), DWORD(nPacked), out.get(), DWORD(cap));
    FUZZ_CHECK(got.dwProduced <= cap && got.dwProduced <= nRef);
    FUZZ_CHECK(got.dwProduced == 0 ||
               std::memcmp(out.get(), ref.bytes.data(), got.dwProduced) == 0);
    FUZZ_CHECK(fuzz::AllBytesAre(out.get() + got.dwProduced, cap - got.dwProduced, 0));

    if (nRef > cap) {
        FUZZ_CHECK(got.dwProduced == cap);
        FUZZ_CHECK(got.status == PakDecodeStatus::kOutputFull);
    } else if (nRef == cap && ref.status != PakDecodeStatus::kComplete) {
        // Full and broken at the same byte: either reason may be given.
        FUZZ_CHECK(got.dwProduced == cap);
        FUZZ_CHECK(got.status != PakDecodeStatus::kComplete);
    } else {
        FUZZ_CHECK(got.dwProduced == nRef);
        FUZZ_CHECK(got.status == ref.status);
    }

    fenced.assign(cap + kCanaryBytes, 0);
    std::memset(fenced.data() + cap, kCanary, kCanaryBytes);
    const int rc = PakInflate(in.get(), DWORD(nPacked), fenced.data(), DWORD(cap));
    FUZZ_CHECK((rc == 0) == (got.status == PakDecodeStatus::kComplete));
    FUZZ_CHECK(fuzz::AllBytesAre(fenced.data() + cap, kCanaryBytes, kCanary));
    FUZZ_CHECK(cap == 0 || std::memcmp(fenced.data(), out.get(), cap) == 0);
    return 0;
}
