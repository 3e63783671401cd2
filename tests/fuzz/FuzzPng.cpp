// Fuzzes the reading of PNG frames by brino-make (libspng under our limits):
// any bytes give a picture or a refusal, and a picture read is whole: its
// pixels fill its size and every index lies in its palette.
#include "tests/fuzz/FuzzSupport.h"
#include "tools/PngFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchDir() + "/frame.png";
    fuzz::WriteScratchFile(path, data, size);
    SourcePicture picture;
    std::string error;
    if (!ReadPngFile(path, &picture, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(picture.Width() >= 1 && picture.Height() >= 1);
    const size_t n = size_t(picture.Width()) * size_t(picture.Height());
    if (picture.indexed) {
        const IndexedPicture& p = picture.palettized;
        FUZZ_CHECK(p.pixels.size() == n);
        FUZZ_CHECK(!p.palette.empty() && p.palette.size() <= 256);
        for (uint8_t index : p.pixels)
            FUZZ_CHECK(index < p.palette.size());
    } else {
        FUZZ_CHECK(picture.trueColor.rgba.size() == 4 * n);
    }
    return 0;
}
