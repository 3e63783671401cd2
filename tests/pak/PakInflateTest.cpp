// DEFLATE decoding: streams from zlib's own encoder in each block type,
// hand-made streams for the edges, and every way decoding can stop.
// Buffers are allocated at their exact sizes so that the sanitizer build
// catches any read or write outside them.
#include "pak/PakInflate.h"
#include "platform/FaultInjection.h"
#include "tests/pak/DeflateBits.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <random>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes Deflate(const Bytes& data, int level, int strategy) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())));
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

struct Decoded {
    int result;
    Bytes out;
};

// Packed data in a heap block of exactly its size; output likewise, zero-filled.
Decoded Inflate(const Bytes& packed, size_t cap) {
    std::unique_ptr<uint8_t[]> in(new uint8_t[packed.size() ? packed.size() : 1]);
    std::copy(packed.begin(), packed.end(), in.get());
    Decoded d;
    d.out.assign(cap, 0);
    d.result = PakInflate(in.get(), static_cast<DWORD>(packed.size()), d.out.data(),
                          static_cast<DWORD>(cap));
    return d;
}

Bytes Picture() {
    Bytes b;
    std::mt19937 rng(5);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            b.push_back(static_cast<uint8_t>(y < 20 ? x / 4 : y < 40 ? (rng() % 3) * 80 : 17));
    return b;
}

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Prefix(const Bytes& b, size_t n, size_t size) {
    Bytes p(b.begin(), b.begin() + static_cast<long>(n));
    p.resize(size, 0);
    return p;
}

// A final fixed-Huffman block: literal 'A', then length 258 at distance 1.
Bytes LiteralThenLongMatch() {
    DeflateBits w;
    w.Bits(1, 1); // BFINAL
    w.Bits(1, 2); // BTYPE 01: fixed Huffman
    w.FixedSymbol('A');
    w.FixedSymbol(285); // length 258, no extra bits
    w.FixedDistance(0); // distance 1
    w.FixedSymbol(256); // end of block
    return w.bytes();
}

} // namespace

TEST(PakInflate, DecodesZlibStreamsOfEveryBlockType) {
    const Bytes data = Picture();
    struct Case {
        const char* what;
        int level;
        int strategy;
    } cases[] = {
        {"stored blocks", 0, Z_DEFAULT_STRATEGY},
        {"fixed Huffman", 9, Z_FIXED},
        {"dynamic Huffman", 9, Z_DEFAULT_STRATEGY},
        {"Huffman only", 9, Z_HUFFMAN_ONLY},
    };
    for (const Case& c : cases) {
        Bytes packed = Deflate(data, c.level, c.strategy);
        Decoded d = Inflate(packed, data.size());
        EXPECT_EQ(d.result, 0) << c.what;
        EXPECT_EQ(d.out, data) << c.what;
        // Room to spare stays zero; decoding twice gives the same bytes.
        Decoded roomy = Inflate(packed, data.size() + 100);
        EXPECT_EQ(roomy.result, 0) << c.what;
        EXPECT_EQ(roomy.out, Prefix(data, data.size(), data.size() + 100)) << c.what;
    }
}

TEST(PakInflate, HandMadeStreams) {
    Bytes stored5 = {0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e', 'l', 'l', 'o'};
    Bytes aaa(259, 'A');
    struct Case {
        const char* what;
        Bytes packed;
        size_t cap;
        int result; // 0 or non-zero
        Bytes expected;
    } cases[] = {
        {"empty final stored block", {0x01, 0x00, 0x00, 0xFF, 0xFF}, 8, 0, Bytes(8, 0)},
        {"empty final stored block, no output room", {0x01, 0x00, 0x00, 0xFF, 0xFF}, 0, 0, {}},
        {"stored block of 5 bytes", stored5, 5, 0, {'h', 'e', 'l', 'l', 'o'}},
        {"stored block, bytes appended after it",
         Cat(stored5, {9, 9, 9}),
         5,
         0,
         {'h', 'e', 'l', 'l', 'o'}},
        {"stored block, output too small", stored5, 3, 1, {'h', 'e', 'l'}},
        {"stored block cut short",
         Bytes(stored5.begin(), stored5.end() - 2),
         5,
         1,
         {'h', 'e', 'l', 0, 0}},
        {"stored block, NLEN not the complement",
         {0x01, 0x05, 0x00, 0xFA, 0xFE, 'h', 'e', 'l', 'l', 'o'},
         5,
         1,
         Bytes(5, 0)},
        {"literal and a 258-byte match at distance 1", LiteralThenLongMatch(), 259, 0, aaa},
        {"the same into a block one byte short", LiteralThenLongMatch(), 258, 1, Bytes(258, 'A')},
        {"reserved block type 3", {0x07, 0x00}, 4, 1, Bytes(4, 0)},
        {"no data at all", {}, 4, 1, Bytes(4, 0)},
    };
    for (const Case& c : cases) {
        Decoded d = Inflate(c.packed, c.cap);
        EXPECT_EQ(d.result != 0, c.result != 0) << c.what;
        EXPECT_EQ(d.out, c.expected) << c.what;
    }
}

TEST(PakInflate, StopsOnCodesTheBlockDoesNotDefine) {
    auto fixedBlock = [](unsigned lengthSymbol, unsigned distanceSymbol) {
        DeflateBits w;
        w.Bits(1, 1);
        w.Bits(1, 2);
        w.FixedSymbol('x');
        w.FixedSymbol('y');
        w.FixedSymbol(lengthSymbol);
        if (distanceSymbol < 32)
            w.FixedDistance(distanceSymbol);
        w.FixedSymbol(256);
        return w.bytes();
    };
    struct Case {
        const char* what;
        Bytes packed;
    } cases[] = {
        {"length symbol 286", fixedBlock(286, 32)},
        {"length symbol 287", fixedBlock(287, 32)},
        {"distance symbol 30", fixedBlock(257, 30)},
        {"distance symbol 31", fixedBlock(257, 31)},
        {"distance 3 with 2 bytes written", fixedBlock(257, 2)},
    };
    for (const Case& c : cases) {
        Decoded d = Inflate(c.packed, 16);
        EXPECT_NE(d.result, 0) << c.what;
        // The two literals before the bad code stay; nothing else is written.
        Bytes expected(16, 0);
        expected[0] = 'x';
        expected[1] = 'y';
        EXPECT_EQ(d.out, expected) << c.what;
    }
}

TEST(PakInflate, RejectsMalformedDynamicHeaders) {
    // Dynamic block header: HLIT, HDIST, HCLEN, then 3-bit code-length code
    // lengths in the order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1 15.
    auto header = [](unsigned hlit, unsigned hdist, std::vector<unsigned> clens,
                     unsigned fill = 0) {
        DeflateBits w;
        w.Bits(1, 1);
        w.Bits(2, 2); // BTYPE 10: dynamic
        w.Bits(hlit, 5);
        w.Bits(hdist, 5);
        w.Bits(static_cast<uint32_t>(clens.size() - 4), 4);
        for (unsigned l : clens)
            w.Bits(l, 3);
        for (int i = 0; i < 40; ++i)
            w.Bits(fill, 8); // the code lengths that follow
        return w.bytes();
    };
    struct Case {
        const char* what;
        Bytes packed;
    } cases[] = {
        {"287 literal/length codes", header(30, 0, {2, 2, 2, 2})},
        {"31 distance codes", header(0, 30, {2, 2, 2, 2})},
        {"over-subscribed code-length code", header(0, 0, {1, 1, 1, 0})},
        {"repeat code with no length before it", header(0, 0, {1, 0, 0, 1}, 0xFF)},
        {"lone one-bit code-length code", header(0, 0, {0, 0, 0, 1})},
    };
    for (const Case& c : cases) {
        Decoded d = Inflate(c.packed, 16);
        EXPECT_NE(d.result, 0) << c.what;
        EXPECT_EQ(d.out, Bytes(16, 0)) << c.what;
    }
}

TEST(PakInflate, StreamEndsExactlyWithTheLastByteOrIsCutShort) {
    const Bytes data = Picture();
    const Bytes packed = Deflate(data, 9, Z_DEFAULT_STRATEGY);
    // The whole stream and nothing more decodes completely.
    EXPECT_EQ(Inflate(packed, data.size()).result, 0);
    // Cut short: non-zero, and what was decoded is the start of the data.
    for (size_t cut : {size_t(1), packed.size() / 3, packed.size() - 1}) {
        Decoded d =
            Inflate(Bytes(packed.begin(), packed.begin() + static_cast<long>(cut)), data.size());
        EXPECT_NE(d.result, 0) << cut;
        size_t n = 0;
        while (n < data.size() && d.out[n] == data[n])
            ++n;
        EXPECT_EQ(d.out, Prefix(data, n, data.size())) << cut;
    }
    // Output too small: the block is filled with exactly the first bytes.
    Decoded small = Inflate(packed, 1000);
    EXPECT_NE(small.result, 0);
    EXPECT_EQ(small.out, Bytes(data.begin(), data.begin() + 1000));
}

TEST(PakInflate, EntriesDecodeIndependently) {
    const Bytes a = Picture();
    const Bytes b(5000, 0x42);
    const Bytes pa = Deflate(a, 9, Z_DEFAULT_STRATEGY);
    const Bytes pb = Deflate(b, 9, Z_DEFAULT_STRATEGY);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Inflate(pa, a.size()).out, a);
        EXPECT_EQ(Inflate(pb, b.size()).out, b);
    }
}

TEST(PakInflate, NoMemoryForTheDecoderWritesNothing) {
    const Bytes data = Picture();
    const Bytes packed = Deflate(data, 9, Z_DEFAULT_STRATEGY);
    fault::FailNth(1);
    Decoded d = Inflate(packed, data.size());
    EXPECT_TRUE(fault::Triggered());
    fault::FailNth(0);
    EXPECT_NE(d.result, 0);
    EXPECT_EQ(d.out, Bytes(data.size(), 0));
}

// zlib's one-shot raw inflate, the oracle: its result and the block it leaves.
Decoded ZlibOneShot(const Bytes& packed, size_t cap) {
    Decoded d;
    d.out.assign(cap, 0);
    BYTE dummy = 0;
    z_stream zs{};
    EXPECT_EQ(inflateInit2(&zs, -15), Z_OK);
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = static_cast<uInt>(packed.size());
    zs.next_out = cap ? d.out.data() : &dummy;
    zs.avail_out = static_cast<uInt>(cap);
    d.result = inflate(&zs, Z_FINISH) == Z_STREAM_END ? 0 : 1;
    inflateEnd(&zs);
    return d;
}

// Streams long enough for the decoder's fast loop, damaged at many depths
// (one byte's bits flipped, or the stream cut), into blocks exactly as
// large as the data, a little smaller and roomier: the verdict and every
// byte of the block are zlib's.
TEST(PakInflate, DamagedLongStreamsEndAsZlibEnds) {
    Bytes data;
    std::mt19937 rng(11);
    for (int i = 0; i < 12000; ++i)
        data.push_back(static_cast<uint8_t>(i % 700 < 350 ? (i / 7) % 50 : rng() % 6));
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE}) {
        const Bytes packed = Deflate(data, 9, strategy);
        for (size_t at = 0; at < packed.size(); at += 1 + packed.size() / 41) {
            for (const BYTE flip : {BYTE(0x01), BYTE(0x10), BYTE(0xFF), BYTE(0)}) {
                Bytes damaged = packed;
                if (flip != 0)
                    damaged[at] ^= flip;
                else
                    damaged.resize(at); // cut short instead
                for (size_t cap : {data.size(), data.size() - 300, data.size() + 40}) {
                    const Decoded want = ZlibOneShot(damaged, cap);
                    const Decoded got = Inflate(damaged, cap);
                    ASSERT_EQ(got.result, want.result)
                        << "strategy " << strategy << ", byte " << at << " ^ " << int(flip);
                    ASSERT_EQ(got.out, want.out)
                        << "strategy " << strategy << ", byte " << at << " ^ " << int(flip);
                }
            }
        }
    }
}
