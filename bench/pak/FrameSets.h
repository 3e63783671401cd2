// The benchmark frame sets by name, so that every benchmark measures both:
// "flat" (BenchFrames.h: drawn frames that pack to about 6% with the LZ
// encoder, tokens nearly always back to back) and "photo" (PhotoFrames.h:
// dithered, photograph-like frames that pack to about 21%, with twice the
// tokens and literal spans between them). Decoders behave differently on
// the two, so a change is judged on both.
#pragma once

#include "bench/pak/BenchFrames.h"
#include "bench/pak/PhotoFrames.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace benchframes {

enum FrameSet { kFlatSet = 0, kPhotoSet = 1 };
const FrameSet kFrameSets[] = {kFlatSet, kPhotoSet};

inline const char* FrameSetName(FrameSet set) {
    return set == kFlatSet ? "flat" : "photo";
}

// Parses "flat" or "photo"; false for anything else.
inline bool FrameSetFromName(const char* name, FrameSet* pSet) {
    for (FrameSet set : kFrameSets)
        if (std::strcmp(name, FrameSetName(set)) == 0) {
            *pSet = set;
            return true;
        }
    return false;
}

// Frame `index` of the set as a whole BMP file image.
inline std::vector<uint8_t> SetFrameBmp(FrameSet set, int index) {
    return set == kFlatSet ? FrameBmp(index) : photoframes::FrameBmp(index);
}

} // namespace benchframes
