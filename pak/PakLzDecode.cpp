// The escape-byte LZ decoder: wide fast loops inside safe margins and an
// exact, bounds-checked step for everything else.
//
// Policy at the edges (all paths give byte for byte the same result as the
// plain one-byte-at-a-time algorithm):
// - fewer than two bytes of packed data: no token, nothing decoded;
// - a token cut short by the end of the data (an escape as the last byte, a
//   run without its pattern, a back-reference without its fields): stop,
//   nothing of it written;
// - a control byte that is not a token (0x01..0x1F, long forms whose length
//   selector is 3..15): stop, nothing written;
// - a back-reference whose source would lie before the output's start, or
//   whose displacement is zero or positive (4-byte field): stop, nothing
//   written, even for a length of 0;
// - output full: literals, runs and back-references are written up to the
//   last byte of the block, then decoding stops, so a block too small for
//   its stream holds exactly the stream's first dwUnpackedSize bytes.
// Overlapping back-references repeat the bytes just written, as a byte-wise
// copy does; bulk copies are only used where they give the same bytes.
//
// A fast loop runs while at least kFastInput packed bytes and kFastOutput
// output bytes remain, in blocks of up to 2 GiB (kFastCapacity). It stores
// 16 bytes at a time and may write up to kSlack bytes past the current
// output position; later tokens overwrite them, and whatever is left past
// the final position is zeroed again before returning, so the caller's zero
// fill stays intact. Which of the two fast loops an entry takes depends
// only on its packed and unpacked sizes (see FastLoop); both produce the
// same bytes, and the exact step takes over from either at the same
// tokens. The 16-byte moves and the escape search come from PakLzWide.h:
// SSE2 or plain C++, as CMake chooses.
#include "pak/PakLzDecode.h"

#include "pak/PakEntryHeader.h"
#include "pak/PakLzFormat.h"

#include <algorithm>
#include <cstring>

// The 16-byte primitives: SSE2 or plain C++, chosen by CMake.
#include "PakLzWide.h"

namespace {

using namespace pakLz;

inline DWORD LoadField(const BYTE* f, unsigned width) {
    switch (width) {
    case 1:
        return f[0];
    case 2:
        return PakReadLe16(f);
    default:
        return PakReadLe32(f);
    }
}

// Backward distance of an offset field value: 1 for the previous byte, 0 when
// the displacement is not negative (only a 4-byte field can say so).
inline size_t Distance(DWORD field, unsigned width) {
    const int32_t d = static_cast<int32_t>(field | ~FieldMask(width));
    return d < 0 ? static_cast<size_t>(-static_cast<int64_t>(d)) : 0;
}

// Copies n bytes from dist bytes back, exactly as a byte-wise copy would,
// using only non-overlapping block copies: once the first dist bytes are
// copied, the output is periodic and can be copied from twice as far back.
void CopyMatch(BYTE* dst, size_t dist, size_t n) {
    const BYTE* src = dst - dist;
    if (dist >= n) {
        std::memcpy(dst, src, n);
        return;
    }
    if (dist == 1) {
        std::memset(dst, src[0], n);
        return;
    }
    size_t done = 0;
    while (done < n) {
        // done is a multiple of dist, so dst[done..] continues the period at src.
        const size_t chunk = std::min(done + dist, n - done);
        std::memcpy(dst + done, src, chunk);
        done += chunk;
    }
}

enum StepResult { kGoOn, kStop };

struct Cursor {
    const BYTE* in;
    size_t end; // packed size
    BYTE* out;
    size_t cap; // output size
    size_t p;   // read position
    size_t q;   // output position
    BYTE e;     // escape value
    PakDecodeStatus status;
};

// One literal span or one token, every bound checked.
StepResult ExactStep(Cursor& c) {
    const BYTE* in = c.in;
    if (in[c.p] != c.e) {
        const void* hit = std::memchr(in + c.p, c.e, c.end - c.p);
        const size_t span =
            hit ? static_cast<size_t>(static_cast<const BYTE*>(hit) - (in + c.p)) : c.end - c.p;
        const size_t room = c.cap - c.q;
        const size_t w = std::min(span, room);
        if (w != 0)
            std::memcpy(c.out + c.q, in + c.p, w);
        c.q += w;
        c.p += w;
        if (span > room) {
            c.status = PakDecodeStatus::kOutputFull;
            return kStop;
        }
        return kGoOn;
    }
    if (c.end - c.p < 2) {
        c.status = PakDecodeStatus::kInputEnded;
        return kStop;
    }
    const unsigned ctl = in[c.p + 1];
    if (ctl == kEscapedLiteral) {
        if (c.q == c.cap) {
            c.status = PakDecodeStatus::kOutputFull;
            return kStop;
        }
        c.out[c.q++] = c.e;
        c.p += 2;
        return kGoOn;
    }
    if (IsRun(ctl)) {
        const size_t k = RunPatternBytes(ctl);
        const size_t total = k * RunCount(ctl);
        if (c.end - c.p - kTokenHeadBytes < k) {
            c.status = PakDecodeStatus::kInputEnded;
            return kStop;
        }
        const BYTE* pattern = in + c.p + kTokenHeadBytes;
        const size_t w = std::min(total, c.cap - c.q);
        for (size_t j = 0; j < w; ++j)
            c.out[c.q + j] = pattern[j % k];
        c.q += w;
        if (w < total) {
            c.status = PakDecodeStatus::kOutputFull;
            return kStop;
        }
        c.p += kTokenHeadBytes + k;
        return kGoOn;
    }
    if (!IsBackRef(ctl)) {
        c.status = PakDecodeStatus::kBadControl;
        return kStop;
    }
    const bool longForm = IsLongForm(ctl);
    const unsigned width = OffsetBytes(ctl);
    const unsigned lengthWidth = longForm ? LengthBytes(ctl) : 0;
    if (c.end - c.p - kTokenHeadBytes < width + lengthWidth) {
        c.status = PakDecodeStatus::kInputEnded;
        return kStop;
    }
    const BYTE* fields = in + c.p + kTokenHeadBytes;
    const size_t dist = Distance(LoadField(fields, width), width);
    const size_t n = longForm ? LoadField(fields + width, lengthWidth) : ShortLength(ctl);
    if (dist == 0 || dist > c.q) {
        c.status = PakDecodeStatus::kBadReference;
        return kStop;
    }
    const size_t w = std::min(n, c.cap - c.q);
    if (w != 0)
        CopyMatch(c.out + c.q, dist, w);
    c.q += w;
    if (w < n) {
        c.status = PakDecodeStatus::kOutputFull;
        return kStop;
    }
    c.p += kTokenHeadBytes + width + lengthWidth;
    return kGoOn;
}

// Margins of the fast loops, as sums of the worst case of one turn.
//
// Wide moves are 16 bytes; the escape search looks at kEscapeWindow packed
// bytes at once, so a turn's literal span is at most kEscapeWindow - 1
// bytes, copied 16 at a time. Token fields are loaded kFieldLoad bytes at a
// time whatever their width; a back-reference's first kFirstCopy bytes are
// moved whatever its length.
constexpr size_t kWide = 16;
constexpr size_t kEscapeWindow = 64;
constexpr size_t kMaxLiteralSpan = kEscapeWindow - 1;
constexpr size_t kFieldLoad = 4;
constexpr size_t kFirstCopy = 64;
constexpr size_t RoundUpToWide(size_t n) {
    return (n + kWide - 1) / kWide * kWide;
}
// Packed bytes a turn may read: the longest literal span, then a token's
// head and two field loads, the second after the widest offset field.
constexpr size_t kFastInput = kMaxLiteralSpan + kTokenHeadBytes + kMaxFieldBytes + kFieldLoad;
static_assert(kFastInput >= kEscapeWindow && kFastInput >= RoundUpToWide(kMaxLiteralSpan),
              "the escape search and the literal copy read inside the input margin");
static_assert(kFieldLoad >= kMaxFieldBytes && kFieldLoad >= kRunMaxPattern,
              "one load takes a whole field or a run's pattern");
// Output bytes a turn may write: the longest literal span, then a run's
// whole expansion stored 16 bytes at a time (a back-reference is checked
// against the room it needs).
constexpr size_t kMaxRunStore = RoundUpToWide(kRunMaxBytes);
constexpr size_t kFastOutput = kMaxLiteralSpan + kMaxRunStore;
// Bytes past the output position that wide stores may touch: a
// back-reference's first moves, a run's two first moves, a literal move.
constexpr size_t kSlack = kFirstCopy;
// The largest block the fast loops decode into: every output position in
// them lies below 2^31, where no valid 4-byte displacement points from (see
// BackRefForm). Larger blocks are decoded by the exact step alone.
constexpr uint64_t kFastCapacity = uint64_t(1) << 31;
static_assert(kSlack >= 2 * kWide && kSlack >= kWide, "runs and literal moves stay in the slack");
static_assert(kFastOutput >= kEscapeWindow, "a span without escapes is stored whole");
static_assert(kFastOutput - kMaxLiteralSpan >= kSlack,
              "after a literal span there is room for a back-reference's first moves, so "
              "the room test cannot wrap");
// An entry packed to more than 1/kLiteralSpanShare of its size takes the
// fast loop for literal spans (FastLoop<false>). Measured on frames mixing
// flat drawing and dithered picture, that loop is the faster one from about
// 8% on; flat drawings pack to about 6%.
const size_t kLiteralSpanShare = 12;
// How far ahead of the output position its cache lines are asked for: the
// blocks are fresh, and waiting for each line as it is first written costs
// more than the hint (measured: about a tenth on dithered pictures).
const size_t kPrefetchAhead = 1024;
// Above this length a back-reference is copied with block copies.
const size_t kBulkCopy = 256;
// The smallest multiple of each distance below 16 that is at least 16.
const BYTE kPeriodStep[16] = {0, 16, 16, 18, 16, 20, 18, 21, 16, 18, 20, 22, 24, 26, 28, 30};
// The smallest multiple of each distance below 8 that is at least 8.
const BYTE kPeriodStep8[8] = {0, 8, 8, 9, 8, 10, 12, 14};

// How a control byte lays out a back-reference's fields, so that the fast
// loop decodes both forms, and steps past them, without branching on them.
//
// The distance comes out as distance - 1 in one step: the offset field,
// with the missing high bits set, inverted. A 4-byte field that says zero
// or a positive displacement gives 2^31 or more, as far as no position in
// the fast loops reaches (kFastCapacity). A control byte that is not a
// back-reference token has no high bits set, so it gives 2^32 or more and
// sends the token to the run, escaped-literal or exact paths.
struct BackRefForm {
    uint64_t offsetHigh; // the one-bits above the offset field; 0 when not a token
    DWORD lengthMask;    // bits of the length field; 0 for the short form
    BYTE offsetBytes;    // width of the offset field
    BYTE tokenBytes;     // the whole token: escape, control byte and fields
    BYTE shortLength;    // N of the short form; 0 for the long form
};

struct BackRefForms {
    BackRefForm form[256];
};

constexpr BackRefForms MakeBackRefForms() {
    BackRefForms t{};
    for (unsigned ctl = 0; ctl < 256; ++ctl) {
        BackRefForm f{0, 0, 0, 0, 0};
        if (IsBackRef(ctl)) {
            const unsigned width = OffsetBytes(ctl);
            f.offsetHigh = ~uint64_t(FieldMask(width));
            f.offsetBytes = static_cast<BYTE>(width);
            if (IsLongForm(ctl)) {
                f.lengthMask = FieldMask(LengthBytes(ctl));
                f.tokenBytes = static_cast<BYTE>(kTokenHeadBytes + width + LengthBytes(ctl));
            } else {
                f.tokenBytes = static_cast<BYTE>(kTokenHeadBytes + width);
                f.shortLength = static_cast<BYTE>(ShortLength(ctl));
            }
        }
        t.form[ctl] = f;
    }
    return t;
}

constexpr BackRefForms kForms = MakeBackRefForms();

using pakwide::Load16;
using pakwide::Store16;

// Escapes among the kEscapeWindow (64) bytes at p, bit i for p[i].
static_assert(kEscapeWindow == 64, "one bit per byte of a 64-bit mask");
inline uint64_t EscapeMask64(const pakwide::EscapeFinder& escapes, const BYTE* p) {
    return static_cast<uint64_t>(escapes.Mask(Load16(p))) |
           static_cast<uint64_t>(escapes.Mask(Load16(p + 16))) << 16 |
           static_cast<uint64_t>(escapes.Mask(Load16(p + 32))) << 32 |
           static_cast<uint64_t>(escapes.Mask(Load16(p + 48))) << 48;
}

// A run's pattern of k = 1, 2 or 4 bytes as a 4-byte unit: the low k bytes
// of the little-endian value, times a constant that copies them upwards.
const DWORD kRunMask[5] = {0, 0xFFu, 0xFFFFu, 0, 0xFFFFFFFFu};
const DWORD kRunSpread[5] = {0, 0x01010101u, 0x00010001u, 0, 1};

// A little-endian 8-byte value as the host stores it.
inline uint64_t HostOrder64(uint64_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// The first 16 bytes of a copy from dist (2..15) bytes back, as a byte-wise
// copy gives them. From 8 back, two 8-byte moves, the second reading only
// bytes the first has stored. Nearer, the period's bytes are spread over 8
// by shifts, and the second 8 are copied from a multiple of the period back.
inline void FirstSixteenOfShortPeriod(BYTE* dst, size_t dist) {
    const BYTE* src = dst - dist;
    if (dist >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + 8, src + 8, 8);
        return;
    }
    uint64_t v;
    std::memcpy(&v, src, 8);
    v = HostOrder64(v) & ((uint64_t(1) << (8 * dist)) - 1);
    v |= v << (8 * dist);
    if (dist < 4)
        v |= v << (16 * dist);
    v = HostOrder64(v);
    std::memcpy(dst, &v, 8);
    std::memcpy(dst + 8, dst + 8 - kPeriodStep8[dist], 8);
}

// Writes the run's k * n bytes (and up to 31 more, inside the slack).
inline size_t FastRun(BYTE* dst, const BYTE* pattern, unsigned ctl) {
    const size_t k = RunPatternBytes(ctl);
    const size_t total = k * RunCount(ctl);
    if (k == 3) {
        // A period of 3 does not divide 16: store 8 pattern bytes every 6.
        const uint64_t unit = PakReadLe32(pattern) & 0xFFFFFFu;
        const uint64_t eight = HostOrder64(unit | unit << 24 | unit << 48);
        for (size_t j = 0; j < total; j += 6)
            std::memcpy(dst + j, &eight, 8);
        return total;
    }
    // k = 1, 2 or 4: the pattern's first k bytes, repeated to 4 by a multiply.
    const pakwide::Bytes16 v =
        pakwide::RepeatUnit((PakReadLe32(pattern) & kRunMask[k]) * kRunSpread[k]);
    Store16(dst, v);
    Store16(dst + 16, v);
    for (size_t j = 32; j < total; j += 16)
        Store16(dst + j, v);
    return total;
}

// Copies n bytes from dist bytes back (1 <= dist, room for n + kSlack).
// Every 16-byte load ends at or before the first byte not yet stored, so
// overlapping copies repeat the bytes just written, as a byte-wise copy does.
// kFirst bytes (32 or 64) are moved whatever n is, so that the common
// lengths take no branch on n: 64 where back-references are short and
// varied (dithered pictures), 32 where they are mostly long.
template <size_t kFirst> void FastCopyMatch(BYTE* dst, size_t dist, size_t n) {
    static_assert(kFirst % kWide == 0 && kFirst <= kSlack, "moves stay inside the slack");
    const BYTE* src = dst - dist;
    if (dist >= 16) {
        for (size_t j = 0; j < kFirst; j += 16)
            Store16(dst + j, Load16(src + j));
        if (n > kFirst) {
            if (n > kBulkCopy) {
                CopyMatch(dst + kFirst, dist, n - kFirst);
                return;
            }
            for (size_t j = kFirst; j < n; j += 16)
                Store16(dst + j, Load16(src + j));
        }
        return;
    }
    if (dist == 1) {
        if (n > kBulkCopy) {
            std::memset(dst, src[0], n);
            return;
        }
        const pakwide::Bytes16 v = pakwide::RepeatUnit(src[0] * 0x01010101u);
        for (size_t j = 0; j < n; j += 16)
            Store16(dst + j, v);
        return;
    }
    // Short period: the first 16 bytes in two 8-byte stores, then 16 at a
    // time from a multiple of the period at least 16 bytes back.
    FirstSixteenOfShortPeriod(dst, dist);
    const size_t step = kPeriodStep[dist];
    if (n > kBulkCopy) {
        CopyMatch(dst + 16, step, n - 16);
        return;
    }
    for (size_t j = 16; j < n; j += 16)
        Store16(dst + j, Load16(dst + j - step));
}

// Decodes while the margins hold; leaves p on a token it does not take
// (not a token, a bad reference, a back-reference too long for the room).
//
// Two kinds of stream want two loops. Where tokens mostly follow each other
// directly (flat drawings), kTokensFirst tests one byte for a token first
// and keeps the escape search off the path from one token to the next.
// Where short tokens sit between literal spans (dithered pictures), that
// test is mispredicted often. The other loop keeps a mask of the escapes
// among the next 64 packed bytes, searched once for several tokens, and
// takes each token's literal span from it without a branch on the span's
// length: 16 literal bytes are stored whatever it is, 0 included. Bytes of
// a token's fields that equal the escape value sit below the read position
// once the token is taken, so the mask's bits below it are never looked at.
template <bool kTokensFirst> void FastLoop(Cursor& c) {
    const BYTE* in = c.in;
    BYTE* out = c.out;
    const size_t pLimit = c.end - kFastInput;
    const size_t qLimit = c.cap - kFastOutput;
    // A back-reference's end and its slack stay before the block's end.
    // Every position the room test sees lies below it (kFastOutput -
    // kMaxLiteralSpan >= kSlack), so roomEnd - q does not wrap, where q + n
    // could with a 4-byte length field and a 32-bit size_t.
    const size_t roomEnd = c.cap - kSlack;
    size_t p = c.p;
    size_t q = c.q;
    const BYTE e = c.e;
    const pakwide::EscapeFinder escapes(e);
    // Escapes among in[base, base + 64), bit i for in[base + i].
    size_t base = p;
    uint64_t bits = kTokensFirst ? 0 : EscapeMask64(escapes, in + p);
    while (p <= pLimit && q <= qLimit) {
        pakwide::PrefetchAhead(out + q, kPrefetchAhead);
        if (kTokensFirst) {
            if (in[p] != e) {
                const pakwide::Bytes16 v = Load16(in + p);
                const unsigned mask = escapes.Mask(v);
                Store16(out + q, v);
                if (mask == 0) {
                    p += 16;
                    q += 16;
                    continue;
                }
                const unsigned literals = pakwide::LowestBit(mask);
                p += literals;
                q += literals;
            }
        } else {
            const size_t off = p - base;
            uint64_t m = off < kEscapeWindow ? bits >> off : 0;
            if (m == 0) {
                // No escape left in the mask: search the next 64 bytes.
                base = p;
                bits = EscapeMask64(escapes, in + p);
                m = bits;
                if (m == 0) {
                    for (size_t j = 0; j < kEscapeWindow; j += kWide)
                        Store16(out + q + j, Load16(in + p + j));
                    p += kEscapeWindow;
                    q += kEscapeWindow;
                    continue;
                }
            }
            const size_t literals = pakwide::LowestBit64(m);
            Store16(out + q, Load16(in + p));
            for (size_t j = 16; j < literals; j += 16)
                Store16(out + q + j, Load16(in + p + j));
            p += literals;
            q += literals;
        }
        const unsigned ctl = in[p + 1];
        // Flat drawings are mostly runs: test for them first. Elsewhere
        // back-references are the common token, and the others are found
        // by the distance test.
        if (kTokensFirst && IsRun(ctl)) {
            q += FastRun(out + q, in + p + kTokenHeadBytes, ctl);
            p += kTokenHeadBytes + RunPatternBytes(ctl);
            continue;
        }
        const BackRefForm& f = kForms.form[ctl];
        const BYTE* fields = in + p + kTokenHeadBytes;
        const uint64_t distMinus1 = ~(uint64_t(PakReadLe32(fields)) | f.offsetHigh);
        if (pakwide::Rarely(distMinus1 >= q)) {
            if (!kTokensFirst && IsRun(ctl)) {
                q += FastRun(out + q, in + p + kTokenHeadBytes, ctl);
                p += kTokenHeadBytes + RunPatternBytes(ctl);
                continue;
            }
            if (ctl == kEscapedLiteral) {
                out[q++] = e;
                p += kTokenHeadBytes;
                continue;
            }
            break; // not a token or a bad reference: the exact step decides
        }
        const size_t n = f.shortLength + (PakReadLe32(fields + f.offsetBytes) & f.lengthMask);
        const size_t tokenBytes = f.tokenBytes;
        if (pakwide::Rarely(n > roomEnd - q))
            break; // too long for the room: the exact step writes what fits
        FastCopyMatch<kTokensFirst ? kFirstCopy / 2 : kFirstCopy>(
            out + q, static_cast<size_t>(distMinus1) + 1, n);
        q += n;
        p += tokenBytes;
    }
    c.p = p;
    c.q = q;
}

} // namespace

PakDecodeResult PakLzDecodeChecked(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut,
                                   DWORD dwUnpackedSize) {
    if (dwPackedSize < 2)
        return {0, PakDecodeStatus::kComplete};
    Cursor c{
        pPacked, dwPackedSize, pOut, dwUnpackedSize, 1, 0, pPacked[0], PakDecodeStatus::kComplete};
    size_t dirtyEnd = 0; // bytes up to here past q may hold fast-loop slack
    // The stream says which fast loop suits it: packed to more than a
    // twelfth of its size, it is mostly short tokens between literal spans.
    const bool literalSpans = c.end > c.cap / kLiteralSpanShare;
    for (;;) {
        if (c.end - c.p >= kFastInput && c.cap - c.q >= kFastOutput && c.cap <= kFastCapacity) {
            if (literalSpans)
                FastLoop<false>(c);
            else
                FastLoop<true>(c);
            dirtyEnd = c.q + kSlack;
        }
        if (c.p >= c.end || ExactStep(c) == kStop)
            break;
    }
    if (dirtyEnd > c.q)
        std::memset(pOut + c.q, 0, std::min(dirtyEnd, c.cap) - c.q);
    return {static_cast<DWORD>(c.q), c.status};
}

void PakLzDecode(const BYTE* pPacked, DWORD dwPackedSize, BYTE* pOut, DWORD dwUnpackedSize) {
    PakLzDecodeChecked(pPacked, dwPackedSize, pOut, dwUnpackedSize);
}
