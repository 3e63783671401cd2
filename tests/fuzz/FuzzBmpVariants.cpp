// Fuzzes the authoring tools' reader of BMP forms beyond the launcher's
// loader (tools/BmpVariants.h) and its refusal reasons.
//
// Properties beyond "no crash" (ASan catches reads past the input):
// - a picture read has sides of 1 to 16384 and exactly the pixels its kind
//   holds: width x height bytes whose indices lie within the palette, or
//   width x height x 4 bytes;
// - a failure always says why.
#include "tests/fuzz/FuzzSupport.h"

#include "tools/BmpVariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    // Large pictures cost time and say nothing more.
    if (size >= 26) {
        const int64_t w = int32_t(uint32_t(data[18]) | uint32_t(data[19]) << 8 |
                                  uint32_t(data[20]) << 16 | uint32_t(data[21]) << 24);
        const int64_t h = int32_t(uint32_t(data[22]) | uint32_t(data[23]) << 8 |
                                  uint32_t(data[24]) << 16 | uint32_t(data[25]) << 24);
        if (w * (h < 0 ? -h : h) > (int64_t(1) << 16))
            return 0;
    }
    BmpRefusalReason(file);
    SourcePicture p;
    std::string error;
    if (!ReadBmpVariant(file, &p, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(p.Width() >= 1 && p.Width() <= 16384 && p.Height() >= 1 && p.Height() <= 16384);
    const size_t n = size_t(p.Width()) * p.Height();
    if (p.indexed) {
        FUZZ_CHECK(p.palettized.pixels.size() == n);
        for (uint8_t v : p.palettized.pixels)
            FUZZ_CHECK(v < p.palettized.palette.size());
    } else {
        FUZZ_CHECK(p.trueColor.rgba.size() == 4 * n);
    }
    return 0;
}
