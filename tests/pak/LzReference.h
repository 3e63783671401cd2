// A plain LZ decoder for the pak escape-byte format, one byte at a time,
// every read and write checked: the yardstick the fast decoder is compared
// against. It follows the stop policy the product decoder documents: a token
// cut short, a control byte that is not a token, or a back-reference before
// the output's start (or not backwards) ends decoding with nothing of that
// token written; output that does not fit is written up to the last byte.
#pragma once

#include "pak/PakDecodeStatus.h"

#include <cstdint>
#include <vector>

struct RefLzResult {
    size_t produced;
    PakDecodeStatus status;
};

// Decodes `in` into `out`, whose size is the output capacity.
inline RefLzResult RefLzDecode(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    const size_t size = in.size();
    const size_t cap = out.size();
    size_t q = 0;
    if (size < 2)
        return {0, PakDecodeStatus::kComplete};
    const uint8_t e = in[0];
    size_t p = 1;
    auto put = [&](uint8_t b) {
        if (q >= cap)
            return false;
        out[q++] = b;
        return true;
    };
    auto field = [&](size_t width) {
        uint64_t v = 0;
        for (size_t i = 0; i < width; ++i)
            v |= uint64_t(in[p + i]) << (8 * i);
        p += width;
        return v;
    };
    while (p < size) {
        const uint8_t b = in[p++];
        if (b != e) {
            if (!put(b))
                return {q, PakDecodeStatus::kOutputFull};
            continue;
        }
        if (p >= size)
            return {q, PakDecodeStatus::kInputEnded};
        const uint8_t ctl = in[p++];
        if (ctl == 0) {
            if (!put(e))
                return {q, PakDecodeStatus::kOutputFull};
        } else if (ctl >= 0x80) {
            const size_t k = ((ctl >> 5) & 3) + 1;
            const size_t n = (ctl & 0x1F) + 2;
            if (size - p < k)
                return {q, PakDecodeStatus::kInputEnded};
            for (size_t r = 0; r < n; ++r)
                for (size_t j = 0; j < k; ++j)
                    if (!put(in[p + j]))
                        return {q, PakDecodeStatus::kOutputFull};
            p += k;
        } else {
            const unsigned sel = (ctl >> 5) & 3;
            const bool longForm = (ctl & 0x10) != 0;
            if (sel == 0 || (longForm && (ctl & 0x0F) > 2))
                return {q, PakDecodeStatus::kBadControl};
            const size_t width = sel == 1 ? 1 : sel == 2 ? 2 : 4;
            const size_t lengthWidth = !longForm           ? 0
                                       : (ctl & 0x0F) == 0 ? 1
                                       : (ctl & 0x0F) == 1 ? 2
                                                           : 4;
            if (size - p < width + lengthWidth)
                return {q, PakDecodeStatus::kInputEnded};
            const uint64_t v = field(width);
            const int64_t d = width == 4 ? int64_t(int32_t(uint32_t(v)))
                                         : int64_t(v) - (int64_t(1) << (8 * width));
            const uint64_t n = longForm ? field(lengthWidth) : (ctl & 0x0F) + 4;
            if (d >= 0 || int64_t(q) + d < 0)
                return {q, PakDecodeStatus::kBadReference};
            for (uint64_t i = 0; i < n; ++i)
                if (!put(out[size_t(int64_t(q) + d)]))
                    return {q, PakDecodeStatus::kOutputFull};
        }
    }
    return {q, PakDecodeStatus::kComplete};
}
