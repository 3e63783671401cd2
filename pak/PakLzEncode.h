// The escape-byte LZ encoder: packs data into the format that PakLzDecode
// reads (pak methods 2 and 3).
//
// The escape value is the least frequent byte of the data (the smallest such
// value on a tie), so escaped literals are rare. Tokens are chosen greedily
// with a one-position lookahead: back-references found through hash chains
// over a window of up to kPakLzWindow bytes, runs of 1..4-byte patterns,
// literals otherwise. Only well-formed tokens are written, every
// back-reference reaches back within the data already produced, and the
// output decodes to exactly the input.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <vector>

// How far back back-references may reach.
const size_t kPakLzWindow = size_t(1) << 21;

// The packed data (escape value first). Empty input gives the escape value
// alone, which decodes to nothing. Inputs of 4 GiB or more cannot be
// described by an entry header and are the caller's to refuse.
std::vector<BYTE> PakLzEncode(const BYTE* pData, size_t nSize);

inline std::vector<BYTE> PakLzEncode(const std::vector<BYTE>& data) {
    return PakLzEncode(data.data(), data.size());
}
