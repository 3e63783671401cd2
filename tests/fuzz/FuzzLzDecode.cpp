// Fuzzes the escape-byte LZ decoder against the plain byte-wise reference
// decoder, over arbitrary output capacities (see FuzzSupport.h for how the
// first three input bytes choose one; the rest is the packed data).
//
// Properties beyond "no crash":
// - the output block is an exactly-sized heap allocation, so AddressSanitizer
//   sees any write at or past dwUnpackedSize; a second run into a block
//   followed by canary bytes checks the same without a sanitizer;
// - the decoder produces the same bytes, the same count and the same reason
//   for stopping as the reference, and every byte past the count stays zero
//   (the fast loop's scratch stores past the output position are undone);
// - the reporting and the plain entry points write the same block.
#include "tests/fuzz/FuzzSupport.h"

#include "pak/PakLzDecode.h"
#include "tests/pak/LzReference.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Larger outputs only repeat what smaller ones exercise, and would slow
// every run: the full length is measured up to this many bytes.
const size_t kLengthProbe = 1 << 12;
const size_t kCanaryBytes = 64;
const uint8_t kCanary = 0xA5;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < fuzz::kCapacityHeader)
        return 0;
    const fuzz::CapacityChoice choice = fuzz::ReadCapacityChoice(data);
    const std::vector<uint8_t> packed(data + fuzz::kCapacityHeader, data + size);

    // Buffers kept from run to run: filling fresh large blocks would cost
    // more than the decoding. The length does not depend on what the probe
    // held before.
    static std::vector<uint8_t> probe(kLengthProbe);
    static std::vector<uint8_t> expected;
    static std::vector<BYTE> fenced;
    size_t nFull = 0;
    if (!choice.bExplicit)
        nFull = RefLzDecode(packed, probe).produced;
    const size_t cap = fuzz::Capacity(choice, nFull);

    expected.assign(cap, 0);
    const RefLzResult ref = RefLzDecode(packed, expected);

    // The packed data in an exactly-sized block too: a read past its end is caught.
    std::unique_ptr<BYTE[]> in(new BYTE[packed.size()]);
    if (!packed.empty())
        std::memcpy(in.get(), packed.data(), packed.size());
    const DWORD nPacked = static_cast<DWORD>(packed.size());

    std::unique_ptr<BYTE[]> out(new BYTE[cap]());
    const PakDecodeResult got = PakLzDecodeChecked(in.get(), nPacked, out.get(), DWORD(cap));
    FUZZ_CHECK(got.dwProduced == ref.produced);
    FUZZ_CHECK(got.status == ref.status);
    FUZZ_CHECK(cap == 0 || std::memcmp(out.get(), expected.data(), cap) == 0);

    fenced.assign(cap + kCanaryBytes, 0);
    std::memset(fenced.data() + cap, kCanary, kCanaryBytes);
    PakLzDecode(in.get(), nPacked, fenced.data(), DWORD(cap));
    FUZZ_CHECK(fuzz::AllBytesAre(fenced.data() + cap, kCanaryBytes, kCanary));
    FUZZ_CHECK(cap == 0 || std::memcmp(fenced.data(), expected.data(), cap) == 0);
    return 0;
}
