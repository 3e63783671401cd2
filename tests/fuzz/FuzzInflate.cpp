// Fuzzes the DEFLATE decoding of method-4 entries over arbitrary output
// capacities (the first three input bytes choose one, see FuzzSupport.h;
// the rest is the raw stream).
//
// With bit 1 of the first byte set, the rest is not the stream but a recipe
// for one (MakeStream): zlib deflates the payload at a chosen level and
// strategy, then one byte of the result may be damaged and its tail cut.
// Mutated raw streams seldom get past their first block header; these reach
// the decoder's fast loop and its hand-over to the checked path, with
// damage at every depth of a valid stream.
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

#include <algorithm>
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

// Recipe: level and strategy, 2 bytes position of the damaged byte, the
// bits flipped there (0: none), 2 bytes cut from the end, then the payload.
const size_t kRecipeHeader = 6;

void MakeStream(const uint8_t* recipe, size_t size, std::vector<uint8_t>& stream) {
    stream.clear();
    if (size < kRecipeHeader)
        return;
    static const int kStrategies[4] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE};
    const int level = recipe[0] % 10;
    const int strategy = kStrategies[(recipe[0] >> 4) & 3];
    const size_t damageAt = recipe[1] | static_cast<size_t>(recipe[2]) << 8;
    const uint8_t flip = recipe[3];
    const size_t cut = recipe[4] | static_cast<size_t>(recipe[5]) << 8;
    z_stream zs{};
    FUZZ_CHECK(deflateInit2(&zs, level, Z_DEFLATED, -15, 8, strategy) == Z_OK);
    const size_t nPayload = size - kRecipeHeader;
    stream.resize(deflateBound(&zs, static_cast<uLong>(nPayload)));
    zs.next_in = const_cast<Bytef*>(recipe + kRecipeHeader);
    zs.avail_in = static_cast<uInt>(nPayload);
    zs.next_out = stream.data();
    zs.avail_out = static_cast<uInt>(stream.size());
    FUZZ_CHECK(deflate(&zs, Z_FINISH) == Z_STREAM_END);
    stream.resize(zs.total_out);
    deflateEnd(&zs);
    if (flip != 0 && !stream.empty())
        stream[damageAt % stream.size()] ^= flip;
    stream.resize(stream.size() - std::min(stream.size(), cut % 64));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < fuzz::kCapacityHeader)
        return 0;
    const fuzz::CapacityChoice choice = fuzz::ReadCapacityChoice(data);
    const uint8_t* packed = data + fuzz::kCapacityHeader;
    size_t nPacked = size - fuzz::kCapacityHeader;
    static std::vector<uint8_t> made;
    if (data[0] & 2) {
        MakeStream(packed, nPacked, made);
        packed = made.data();
        nPacked = made.size();
    }
    std::unique_ptr<BYTE[]> in(new BYTE[nPacked]);
    if (nPacked != 0)
        std::memcpy(in.get(), packed, nPacked);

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
