// The DEFLATE decoder: RFC 1951 blocks with zlib's verdict on every stream.
//
// Policy, block by block (what zlib's raw inflate refuses, this refuses):
// - block type 3; a stored block whose NLEN is not the complement of LEN;
// - a dynamic header announcing more than 286 literal/length or 30 distance
//   codes; a code-length code that is over-subscribed or incomplete (even a
//   single one-bit code, and a set of no codes at all); a repeat (symbol 16)
//   with no length before it, or any repeat running past the announced
//   count; no code for the end-of-block symbol; a literal/length or
//   distance code that is over-subscribed, or incomplete other than a
//   single one-bit code; distance codes that are all absent are accepted,
//   and the block fails at its first match;
// - in the data: a code the tables do not define (the fixed block's
//   literal/length 286, 287 and distance 30, 31 among them), a distance
//   reaching before the block's start, a byte with no room left in the
//   block, packed data ending before the final block's end-of-block code.
// Bytes after the final block are never read.
//
// Bits are taken from a 64-bit buffer, least significant first. Inside the
// margins (16 packed bytes and kOutMargin output bytes ahead) the buffer is
// refilled eight bytes at a time without a test per byte, each table lookup
// is one load (two for codes longer than the root table), up to three
// literals are taken per refill, and matches are copied 8 or 16 bytes at a time, running
// up to 15 bytes past their end. Outside them a checked path takes one code
// at a time: it reads the packed data byte by byte, counting the zero bytes
// it makes up past the end, so that a code is known to lie within the data
// when the bits it took are no more than the real ones.
#include "pak/DeflateDecoder.h"

#include "platform/FaultInjection.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A table entry: value << 16 | kind << 12 | code bits << 8 | bits taken.
// The value is the literal byte, the length or distance base, or a
// subtable's offset. Bits taken are the code's and its extra bits', so a
// match's extra value is the bits between the two and one shift takes both;
// a subtable's entry holds its index width in the code bits field.
enum : uint32_t { kLiteral = 0, kMatch = 1, kEndOfBlock = 2, kSubtable = 3, kInvalid = 4 };

constexpr uint32_t MakeEntry(uint32_t value, uint32_t kind, uint32_t codeBits, uint32_t extra) {
    return value << 16 | kind << 12 | codeBits << 8 | (codeBits + extra);
}
inline uint32_t KindOf(uint32_t e) {
    return (e >> 12) & 0xF;
}
inline unsigned TakenOf(uint32_t e) {
    return e & 0xFF;
}
inline unsigned CodeBitsOf(uint32_t e) {
    return (e >> 8) & 0xF;
}
inline uint32_t ValueOf(uint32_t e) {
    return e >> 16;
}
// A match entry's base plus the extra bits that follow its code in buf.
inline size_t MatchValue(uint32_t e, uint64_t buf) {
    return ValueOf(e) +
           static_cast<size_t>((buf & ((uint64_t(1) << TakenOf(e)) - 1)) >> CodeBitsOf(e));
}

const uint32_t kInvalidEntry = MakeEntry(0, kInvalid, 0, 0);

const unsigned kLitRootBits = 10;
const unsigned kDistRootBits = 8;
const unsigned kCodeLenRootBits = 7;
const unsigned kMaxCodeBits = 15;
// Root tables and the most their subtables can take: one per symbol whose
// code is longer than the root, each at most 2^(15 - root bits) entries.
const size_t kLitEntries = (size_t(1) << kLitRootBits) + 288 * (size_t(1) << (15 - kLitRootBits));
const size_t kDistEntries = (size_t(1) << kDistRootBits) + 30 * (size_t(1) << (15 - kDistRootBits));

const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const BYTE kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const BYTE kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// Order of the code-length code's lengths in a dynamic header.
const BYTE kCodeLenOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Margins of the fast loop. In one turn it writes at most three literals,
// or two and a match of 258 bytes stored up to 15 bytes past its end. A
// refill leaves at least 56 bits: three codes of 15 bits, or two and a
// length code with its extra bits; the distance gets a refill of its own.
const size_t kOutMargin = 288;
// Two eight-byte refills in one turn, each advancing at most 7 bytes.
const size_t kInMargin = 16;

enum class CodeSet { kCodeLengths, kLiterals, kDistances };

struct Tables {
    uint32_t lit[kLitEntries];
    uint32_t dist[kDistEntries];
    uint32_t codeLen[size_t(1) << kCodeLenRootBits];
    BYTE lengths[288 + 32];
};

inline unsigned Reverse(unsigned code, unsigned bits) {
    unsigned r = 0;
    for (unsigned i = 0; i < bits; ++i, code >>= 1)
        r = r << 1 | (code & 1);
    return r;
}

uint32_t SymbolEntry(CodeSet set, unsigned sym, unsigned bits) {
    switch (set) {
    case CodeSet::kCodeLengths:
        return MakeEntry(sym, kLiteral, bits, 0);
    case CodeSet::kLiterals:
        if (sym < 256)
            return MakeEntry(sym, kLiteral, bits, 0);
        if (sym == 256)
            return MakeEntry(0, kEndOfBlock, bits, 0);
        if (sym < 286)
            return MakeEntry(kLengthBase[sym - 257], kMatch, bits, kLengthExtra[sym - 257]);
        return kInvalidEntry; // 286, 287: coded in fixed blocks, never valid
    case CodeSet::kDistances:
        if (sym < 30)
            return MakeEntry(kDistBase[sym], kMatch, bits, kDistExtra[sym]);
        return kInvalidEntry; // 30, 31 likewise
    }
    return kInvalidEntry;
}

// The lookup table of a canonical code given by its code lengths: a root
// table indexed by the first rootBits bits of the stream, and a subtable
// for each root prefix that longer codes share. False for a set of lengths
// that zlib refuses (see the policy at the top).
bool BuildTable(const BYTE* lengths, unsigned count, CodeSet set, unsigned rootBits,
                uint32_t* table) {
    unsigned nOfLength[kMaxCodeBits + 1] = {};
    for (unsigned sym = 0; sym < count; ++sym)
        ++nOfLength[lengths[sym]];
    nOfLength[0] = 0;
    unsigned maxLength = kMaxCodeBits;
    while (maxLength > 0 && nOfLength[maxLength] == 0)
        --maxLength;
    const size_t rootSize = size_t(1) << rootBits;
    std::fill(table, table + rootSize, kInvalidEntry);
    if (maxLength == 0)
        return set == CodeSet::kDistances;
    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        left = left * 2 - static_cast<int>(nOfLength[len]);
        if (left < 0)
            return false; // over-subscribed
    }
    if (left > 0 && (set == CodeSet::kCodeLengths || maxLength != 1))
        return false; // incomplete, and not a lone one-bit code

    unsigned next[kMaxCodeBits + 2] = {};
    for (unsigned len = 1, code = 0; len <= kMaxCodeBits; ++len) {
        code = (code + nOfLength[len - 1]) << 1;
        next[len] = code;
    }
    // Codes longer than the root: the longest under each root prefix sizes
    // that prefix's subtable.
    uint16_t reversed[288];
    BYTE longest[size_t(1) << kLitRootBits] = {};
    const unsigned rootMask = static_cast<unsigned>(rootSize - 1);
    for (unsigned sym = 0; sym < count; ++sym) {
        const unsigned len = lengths[sym];
        if (len == 0)
            continue;
        reversed[sym] = static_cast<uint16_t>(Reverse(next[len]++, len));
        if (len > rootBits) {
            BYTE& l = longest[reversed[sym] & rootMask];
            l = std::max<BYTE>(l, static_cast<BYTE>(len));
        }
    }
    size_t used = rootSize;
    if (maxLength > rootBits)
        for (unsigned prefix = 0; prefix < rootSize; ++prefix)
            if (longest[prefix] != 0) {
                const unsigned subBits = longest[prefix] - rootBits;
                table[prefix] = MakeEntry(static_cast<uint32_t>(used), kSubtable, subBits, 0);
                std::fill(table + used, table + used + (size_t(1) << subBits), kInvalidEntry);
                used += size_t(1) << subBits;
            }
    for (unsigned sym = 0; sym < count; ++sym) {
        const unsigned len = lengths[sym];
        if (len == 0)
            continue;
        const uint32_t e = SymbolEntry(set, sym, len);
        if (len <= rootBits) {
            for (size_t i = reversed[sym]; i < rootSize; i += size_t(1) << len)
                table[i] = e;
        } else {
            const uint32_t sub = table[reversed[sym] & rootMask];
            uint32_t* subTable = table + ValueOf(sub);
            const size_t subSize = size_t(1) << CodeBitsOf(sub);
            for (size_t i = reversed[sym] >> rootBits; i < subSize;
                 i += size_t(1) << (len - rootBits))
                subTable[i] = e;
        }
    }
    return true;
}

inline uint64_t Load64(const BYTE* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

inline void Copy8(BYTE* dst, const BYTE* src) {
    std::memcpy(dst, src, 8);
}
inline void Copy16(BYTE* dst, const BYTE* src) {
    std::memcpy(dst, src, 16);
}

// The smallest multiple of each distance below 8 that is at least 8.
const BYTE kPeriodStep[8] = {0, 8, 8, 9, 8, 10, 12, 14};

// Copies n bytes (3..258) from dist bytes back as a byte-wise copy would,
// storing up to 15 bytes past them. Each load ends at or before the first
// byte not yet stored, so overlapping copies repeat what was just written.
inline void FastCopy(BYTE* q, size_t dist, size_t n) {
    const BYTE* src = q - dist;
    if (dist >= 16) {
        Copy16(q, src);
        for (size_t j = 16; j < n; j += 16)
            Copy16(q + j, src + j);
    } else if (dist >= 8) {
        for (size_t j = 0; j < n; j += 8)
            Copy8(q + j, src + j);
    } else if (dist == 1) {
        uint64_t v = src[0] * UINT64_C(0x0101010101010101);
        for (size_t j = 0; j < n; j += 8)
            std::memcpy(q + j, &v, 8);
    } else {
        for (size_t j = 0; j < 8; ++j)
            q[j] = src[j];
        const size_t step = kPeriodStep[dist];
        for (size_t j = 8; j < n; j += 8)
            Copy8(q + j, q + j - step);
    }
}

class Decoder {
public:
    Decoder(const BYTE* in, size_t nIn, BYTE* out, size_t cap, Tables& t)
        : m_in(in), m_end(in + nIn), m_out(out), m_q(out), m_outEnd(out + cap), m_t(t) {}

    bool Run();
    size_t Produced() const { return static_cast<size_t>(m_q - m_out); }
    size_t Touched() const { return std::max(Produced(), m_touched); }

private:
    // The checked reader: at least 57 bits in the buffer, zero bytes made up
    // past the end of the data and counted.
    void Refill() {
        while (m_count <= 56) {
            uint64_t b = 0;
            if (m_in < m_end)
                b = *m_in++;
            else
                ++m_overrun;
            m_buf |= b << m_count;
            m_count += 8;
        }
    }
    // True once the bits taken reach into the made-up bytes.
    bool PastEnd() const { return m_count < 8 * m_overrun; }
    uint32_t Take(unsigned n) {
        const uint32_t v = static_cast<uint32_t>(m_buf & ((uint64_t(1) << n) - 1));
        m_buf >>= n;
        m_count -= n;
        return v;
    }
    static uint32_t LookUp(const uint32_t* table, unsigned rootBits, uint64_t buf) {
        uint32_t e = table[buf & ((uint64_t(1) << rootBits) - 1)];
        if (KindOf(e) == kSubtable)
            e = table[ValueOf(e) + ((buf >> rootBits) & ((uint64_t(1) << CodeBitsOf(e)) - 1))];
        return e;
    }

    bool StoredBlock();
    bool DynamicTables();
    void FixedTables();
    bool FastBody(bool* pEnded);
    bool CheckedBody();

    const BYTE* m_in;
    const BYTE* m_end;
    BYTE* m_out;
    BYTE* m_q;
    BYTE* m_outEnd;
    Tables& m_t;
    uint64_t m_buf = 0;
    unsigned m_count = 0;
    size_t m_overrun = 0; // made-up zero bytes in the buffer
    size_t m_touched = 0; // bytes from m_out that wide stores may have written
    bool m_fixedLoaded = false;
};

bool Decoder::Run() {
    for (;;) {
        Refill();
        const uint32_t bFinal = Take(1);
        const uint32_t type = Take(2);
        if (PastEnd())
            return false;
        bool ok;
        if (type == 0) {
            ok = StoredBlock();
        } else {
            if (type == 1) {
                FixedTables();
                ok = true;
            } else if (type == 2) {
                ok = DynamicTables();
            } else {
                ok = false;
            }
            bool ended = false;
            ok = ok && FastBody(&ended) && (ended || CheckedBody());
        }
        if (!ok)
            return false;
        if (bFinal)
            return true;
    }
}

bool Decoder::StoredBlock() {
    Take(m_count & 7); // to the byte boundary
    Refill();
    const uint32_t len = Take(16);
    const uint32_t nlen = Take(16);
    if (PastEnd() || len != (~nlen & 0xFFFF))
        return false;
    // The buffer holds whole bytes now; give back those not yet used.
    const BYTE* p = m_in - (m_count / 8 - m_overrun);
    if (static_cast<size_t>(m_end - p) < len || static_cast<size_t>(m_outEnd - m_q) < len)
        return false;
    if (len != 0)
        std::memcpy(m_q, p, len);
    m_q += len;
    m_in = p + len;
    m_buf = 0;
    m_count = 0;
    m_overrun = 0;
    return true;
}

void Decoder::FixedTables() {
    if (m_fixedLoaded)
        return;
    BYTE* l = m_t.lengths;
    std::fill(l, l + 144, BYTE(8));
    std::fill(l + 144, l + 256, BYTE(9));
    std::fill(l + 256, l + 280, BYTE(7));
    std::fill(l + 280, l + 288, BYTE(8));
    BuildTable(l, 288, CodeSet::kLiterals, kLitRootBits, m_t.lit);
    std::fill(l, l + 32, BYTE(5));
    BuildTable(l, 32, CodeSet::kDistances, kDistRootBits, m_t.dist);
    m_fixedLoaded = true;
}

bool Decoder::DynamicTables() {
    m_fixedLoaded = false;
    Refill();
    const unsigned nLit = Take(5) + 257;
    const unsigned nDist = Take(5) + 1;
    const unsigned nCodeLen = Take(4) + 4;
    if (nLit > 286 || nDist > 30)
        return false;
    BYTE codeLens[19] = {};
    for (unsigned i = 0; i < nCodeLen; ++i) {
        Refill();
        codeLens[kCodeLenOrder[i]] = static_cast<BYTE>(Take(3));
    }
    if (PastEnd() ||
        !BuildTable(codeLens, 19, CodeSet::kCodeLengths, kCodeLenRootBits, m_t.codeLen))
        return false;
    BYTE* lengths = m_t.lengths;
    const unsigned total = nLit + nDist;
    for (unsigned n = 0; n < total;) {
        Refill();
        const uint32_t e = m_t.codeLen[m_buf & ((1u << kCodeLenRootBits) - 1)];
        Take(TakenOf(e));
        const unsigned sym = ValueOf(e);
        if (sym < 16) {
            lengths[n++] = static_cast<BYTE>(sym);
        } else {
            if (sym == 16 && n == 0)
                return false; // a repeat with nothing to repeat
            const BYTE value = sym == 16 ? lengths[n - 1] : 0;
            const unsigned repeat = sym == 16   ? 3 + Take(2)
                                    : sym == 17 ? 3 + Take(3)
                                                : 11 + Take(7);
            if (n + repeat > total)
                return false;
            std::fill(lengths + n, lengths + n + repeat, value);
            n += repeat;
        }
        if (PastEnd())
            return false;
    }
    if (lengths[256] == 0)
        return false;
    return BuildTable(lengths, nLit, CodeSet::kLiterals, kLitRootBits, m_t.lit) &&
           BuildTable(lengths + nLit, nDist, CodeSet::kDistances, kDistRootBits, m_t.dist);
}

// The block's codes while the margins hold. *pEnded when its end-of-block
// code was met; false on a code or distance that fails the stream.
bool Decoder::FastBody(bool* pEnded) {
    if (m_overrun != 0)
        return true;
    const uint32_t* lit = m_t.lit;
    const uint32_t* dist = m_t.dist;
    const uint64_t litMask = (uint64_t(1) << kLitRootBits) - 1;
    const uint64_t distMask = (uint64_t(1) << kDistRootBits) - 1;
    const BYTE* in = m_in;
    const BYTE* const inLimit = m_end - std::min<size_t>(m_end - m_in, kInMargin);
    BYTE* q = m_q;
    BYTE* const out = m_out;
    BYTE* const qLimit = m_outEnd - std::min<size_t>(m_outEnd - m_q, kOutMargin);
    uint64_t buf = m_buf;
    unsigned count = m_count;
    bool ok = true;
    bool ended = false;
    const BYTE* const qStart = q;
#define BRINO_REFILL()                                                                             \
    do {                                                                                           \
        buf |= Load64(in) << count;                                                                \
        in += (63 - count) >> 3;                                                                   \
        count |= 56;                                                                               \
    } while (0)
#define BRINO_TAKE(n)                                                                              \
    do {                                                                                           \
        const unsigned taken_ = (n);                                                               \
        buf >>= taken_;                                                                            \
        count -= taken_;                                                                           \
    } while (0)
    while (in < inLimit && q < qLimit) {
        BRINO_REFILL();
        uint32_t e = lit[buf & litMask];
        if (KindOf(e) == kLiteral) {
            BRINO_TAKE(TakenOf(e));
            *q++ = static_cast<BYTE>(ValueOf(e));
            e = lit[buf & litMask];
            if (KindOf(e) == kLiteral) {
                BRINO_TAKE(TakenOf(e));
                *q++ = static_cast<BYTE>(ValueOf(e));
                e = lit[buf & litMask];
                if (KindOf(e) == kLiteral) {
                    BRINO_TAKE(TakenOf(e));
                    *q++ = static_cast<BYTE>(ValueOf(e));
                    continue;
                }
            }
        }
        if (KindOf(e) == kSubtable)
            e = lit[ValueOf(e) + ((buf >> kLitRootBits) & ((uint64_t(1) << CodeBitsOf(e)) - 1))];
        const uint32_t kind = KindOf(e);
        if (kind == kLiteral) {
            BRINO_TAKE(TakenOf(e));
            *q++ = static_cast<BYTE>(ValueOf(e));
            continue;
        }
        if (kind != kMatch) {
            if (kind == kEndOfBlock) {
                BRINO_TAKE(TakenOf(e));
                ended = true;
            } else {
                ok = false;
            }
            break;
        }
        const size_t length = MatchValue(e, buf);
        BRINO_TAKE(TakenOf(e));
        BRINO_REFILL();
        uint32_t d = dist[buf & distMask];
        if (KindOf(d) == kSubtable)
            d = dist[ValueOf(d) + ((buf >> kDistRootBits) & ((uint64_t(1) << CodeBitsOf(d)) - 1))];
        if (KindOf(d) != kMatch) {
            ok = false;
            break;
        }
        const size_t distance = MatchValue(d, buf);
        BRINO_TAKE(TakenOf(d));
        if (distance > static_cast<size_t>(q - out)) {
            ok = false;
            break;
        }
        FastCopy(q, distance, length);
        q += length;
    }
#undef BRINO_REFILL
#undef BRINO_TAKE
    // Bits past the count came from bytes still ahead of `in`; the checked
    // reader loads those again.
    m_buf = buf & ((uint64_t(1) << count) - 1);
    m_count = count;
    m_in = in;
    if (q != qStart)
        m_touched = std::max(m_touched, std::min(static_cast<size_t>(q - out) + 16,
                                                 static_cast<size_t>(m_outEnd - out)));
    m_q = q;
    *pEnded = ended;
    return ok;
}

// The rest of the block, one code at a time, every bound checked.
bool Decoder::CheckedBody() {
    for (;;) {
        Refill();
        const uint32_t e = LookUp(m_t.lit, kLitRootBits, m_buf);
        const size_t length = MatchValue(e, m_buf); // for a match
        Take(TakenOf(e));
        if (PastEnd())
            return false;
        const uint32_t kind = KindOf(e);
        if (kind == kLiteral) {
            if (m_q == m_outEnd)
                return false;
            *m_q++ = static_cast<BYTE>(ValueOf(e));
            continue;
        }
        if (kind == kEndOfBlock)
            return true;
        if (kind != kMatch)
            return false;
        Refill();
        const uint32_t d = LookUp(m_t.dist, kDistRootBits, m_buf);
        if (KindOf(d) != kMatch)
            return false;
        const size_t distance = MatchValue(d, m_buf);
        Take(TakenOf(d));
        if (PastEnd() || distance > Produced() || length > static_cast<size_t>(m_outEnd - m_q))
            return false;
        const BYTE* src = m_q - distance;
        for (size_t j = 0; j < length; ++j)
            m_q[j] = src[j];
        m_q += length;
    }
}

} // namespace

DeflateResult DeflateDecode(const BYTE* pPacked, size_t nPacked, BYTE* pOut, size_t nCapacity) {
    BYTE dummy = 0;
    if (pOut == NULL) {
        pOut = &dummy;
        nCapacity = 0;
    }
    Tables* tables = fault::ShouldFail() ? NULL : static_cast<Tables*>(std::malloc(sizeof(Tables)));
    if (tables == NULL)
        return {DeflateOutcome::kNoMemory, 0, 0};
    Decoder decoder(pPacked, nPacked, pOut, nCapacity, *tables);
    const bool complete = decoder.Run();
    std::free(tables);
    const size_t produced = decoder.Produced();
    const size_t touched = decoder.Touched();
    if (!complete)
        return {DeflateOutcome::kFailed, 0, touched};
    // What the wide stores left past the stream's end is zero again.
    std::memset(pOut + produced, 0, touched - produced);
    return {DeflateOutcome::kComplete, produced, touched};
}
