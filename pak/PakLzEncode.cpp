// The LZ encoder: hash chains for back-references, a direct scan for runs,
// and a cost model in packed bytes to choose between them.
//
// Costs (packed bytes): a literal 1 (2 for the escape value); a run 2 + k for
// k * n bytes; a back-reference 2 + offset width (1, 2 or 4 bytes for
// distances up to 256, 65536 or beyond), plus a length field (1, 2 or 4
// bytes) when the length is outside the short form's 4..19. A token is taken
// when it saves bytes over literals; when the token found one position later
// saves more, a literal is written first (one-step lazy matching).
//
// Search bounds: chains are followed for at most kMaxChain candidates and
// stop early once a match of kNiceLength bytes is found; flat and repeated
// areas therefore cost time in proportion to their size, not its square.
#include "pak/PakLzEncode.h"

#include "pak/PakLzFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const unsigned kHashBits = 16;
const unsigned kMaxChain = 256;
const size_t kNiceLength = 1024;
const size_t kMinMatch = pakLz::kShortMinLength;
// A token is taken only when it saves more packed bytes than this.
const long kMinSavings = 0;
const size_t kMaxRunCount = pakLz::kRunMaxCount;
const uint32_t kNoPosition = 0xFFFFFFFFu;

struct Choice {
    enum Kind { kLiteral, kRun, kMatch } kind;
    size_t length;   // bytes of output covered
    size_t distance; // back-reference distance, or the run's pattern length
    long savings;    // packed bytes saved against literals
};

long MatchCost(size_t distance, size_t length) {
    return static_cast<long>(pakLz::kTokenHeadBytes + pakLz::OffsetBytesFor(distance) +
                             (pakLz::FitsShortForm(length) ? 0 : pakLz::LengthBytesFor(length)));
}

inline uint32_t Load32(const BYTE* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint32_t Hash4(const BYTE* p) {
    return (Load32(p) * 2654435761u) >> (32 - kHashBits);
}

// Number of equal bytes at a and b, at most limit.
size_t MatchLength(const BYTE* a, const BYTE* b, size_t limit) {
    size_t n = 0;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    while (n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y)
            return n + static_cast<size_t>(__builtin_ctzll(x ^ y)) / 8;
        n += 8;
    }
#endif
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

class Encoder {
public:
    Encoder(const BYTE* data, size_t size)
        : m_data(data), m_size(size), m_head(size_t(1) << kHashBits, kNoPosition) {
        size_t window = 1;
        while (window < std::min(size, kPakLzWindow))
            window <<= 1;
        m_mask = window - 1;
        m_prev.assign(window, kNoPosition);
    }

    std::vector<BYTE> Encode() {
        m_escape = LeastFrequentByte();
        m_out.reserve(m_size + m_size / 64 + 16);
        m_out.push_back(m_escape);
        size_t i = 0;
        Choice cur = Best(i);
        while (i < m_size) {
            if (cur.kind != Choice::kLiteral && i + 1 < m_size) {
                Insert(i);
                const Choice next = Best(i + 1);
                if (next.savings > cur.savings) {
                    EmitLiteral(m_data[i]);
                    ++i;
                    cur = next;
                    continue;
                }
                Emit(cur, i);
                InsertRange(i + 1, i + cur.length);
            } else if (cur.kind != Choice::kLiteral) {
                Emit(cur, i);
                InsertRange(i, i + cur.length);
            } else {
                EmitLiteral(m_data[i]);
                InsertRange(i, i + 1);
            }
            i += cur.length;
            if (i < m_size)
                cur = Best(i);
        }
        return std::move(m_out);
    }

private:
    BYTE LeastFrequentByte() const {
        size_t count[256] = {};
        for (size_t i = 0; i < m_size; ++i)
            ++count[m_data[i]];
        return static_cast<BYTE>(std::min_element(count, count + 256) - count);
    }

    void Insert(size_t pos) {
        if (pos + kMinMatch > m_size || m_inserted > pos)
            return;
        const uint32_t h = Hash4(m_data + pos);
        m_prev[pos & m_mask] = m_head[h];
        m_head[h] = static_cast<uint32_t>(pos);
        m_inserted = pos + 1;
    }

    void InsertRange(size_t from, size_t to) {
        for (size_t p = from; p < to; ++p)
            Insert(p);
    }

    // The best token at pos; a one-byte literal when nothing saves bytes.
    Choice Best(size_t pos) const {
        Choice best{Choice::kLiteral, 1, 0, kMinSavings};
        const size_t left = m_size - pos;
        const BYTE* here = m_data + pos;

        // Runs: the first k bytes repeated at least twice.
        for (size_t k = 1; k <= pakLz::kRunMaxPattern && pakLz::kRunMinCount * k <= left; ++k) {
            const size_t limit = std::min(left, k * kMaxRunCount);
            const size_t same = MatchLength(here, here + k, limit - k);
            const size_t count = (same + k) / k;
            if (count < pakLz::kRunMinCount)
                continue;
            const long savings =
                static_cast<long>(count * k) - static_cast<long>(pakLz::kTokenHeadBytes + k);
            if (savings > best.savings)
                best = Choice{Choice::kRun, count * k, k, savings};
        }

        // Back-references through the hash chain, nearest first.
        if (left >= kMinMatch) {
            size_t bestLength = kMinMatch - 1;
            uint32_t cand = m_head[Hash4(here)];
            for (unsigned depth = 0; depth < kMaxChain && cand != kNoPosition; ++depth) {
                const size_t distance = pos - cand;
                if (cand >= pos || distance > m_mask + 1 || distance > kPakLzWindow)
                    break;
                const BYTE* there = m_data + cand;
                if (there[bestLength] == here[bestLength]) {
                    const size_t length = MatchLength(there, here, left);
                    if (length > bestLength) {
                        bestLength = length;
                        const long savings =
                            static_cast<long>(length) - MatchCost(distance, length);
                        if (savings > best.savings)
                            best = Choice{Choice::kMatch, length, distance, savings};
                        if (length >= kNiceLength || length == left)
                            break;
                    }
                }
                cand = m_prev[cand & m_mask];
            }
        }
        return best;
    }

    void EmitLiteral(BYTE b) {
        m_out.push_back(b);
        if (b == m_escape)
            m_out.push_back(pakLz::kEscapedLiteral);
    }

    void Emit(const Choice& c, size_t pos) {
        if (c.kind == Choice::kRun) {
            const size_t k = c.distance;
            const size_t count = c.length / k;
            m_out.push_back(m_escape);
            m_out.push_back(pakLz::RunControl(k, count));
            m_out.insert(m_out.end(), m_data + pos, m_data + pos + k);
            return;
        }
        const unsigned width = pakLz::OffsetBytesFor(c.distance);
        const uint32_t field = pakLz::OffsetField(c.distance);
        m_out.push_back(m_escape);
        if (pakLz::FitsShortForm(c.length)) {
            m_out.push_back(pakLz::ShortBackRefControl(width, c.length));
            PushLe(field, width);
        } else {
            const unsigned lengthWidth = pakLz::LengthBytesFor(c.length);
            m_out.push_back(pakLz::LongBackRefControl(width, lengthWidth));
            PushLe(field, width);
            PushLe(static_cast<uint32_t>(c.length), lengthWidth);
        }
    }

    void PushLe(uint32_t v, unsigned width) {
        for (unsigned b = 0; b < width; ++b)
            m_out.push_back(static_cast<BYTE>(v >> (8 * b)));
    }

    const BYTE* m_data;
    size_t m_size;
    std::vector<uint32_t> m_head;
    std::vector<uint32_t> m_prev;
    size_t m_mask = 0;
    size_t m_inserted = 0; // positions below this are in the chains
    BYTE m_escape = 0;
    std::vector<BYTE> m_out;
};

} // namespace

std::vector<BYTE> PakLzEncode(const BYTE* pData, size_t nSize) {
    return Encoder(pData, nSize).Encode();
}
