// The escape-byte LZ decoder: the worked examples, each token kind at its
// limits, every stop rule, and the fast decoder against the plain reference
// decoder on random and damaged streams.
#include "pak/PakLzDecode.h"
#include "pak/PakEntryHeader.h"
#include "pak/PakLzEncode.h"
#include "pak/PakReader.h"
#include "tests/pak/LzReference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Checks the LZ decoder by comparing whole output blocks, the reported status and the number of
// bytes produced. Most tests go through Decode, which gives the decoder a zeroed block of a chosen
// size, so bytes it never wrote still read as zero. Tables of small hand-built streams fix the
// meaning of single tokens and of each stop status. RandomStream and a damaged encoder output then
// supply larger inputs, and ExpectSameAsReference decodes each of them twice, once with the
// reference decoder, and demands equal results. The random generators have fixed seeds, so a
// failing case recurs under the same index.
typedef std::vector<uint8_t> Bytes;

// Decodes into a zero-filled block of exactly `cap` bytes.
Bytes Decode(const Bytes& packed, size_t cap, PakDecodeResult* pResult = nullptr) {
    Bytes out(cap, 0);
    PakDecodeResult r = PakLzDecodeChecked(packed.data(), static_cast<DWORD>(packed.size()),
                                           out.data(), static_cast<DWORD>(cap));
    if (pResult)
        *pResult = r;
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Repeat(const Bytes& pattern, size_t times) {
    Bytes all;
    for (size_t i = 0; i < times; ++i)
        all.insert(all.end(), pattern.begin(), pattern.end());
    return all;
}

// n literal bytes that never equal the escape value 0xF0.
Bytes Literals(size_t n) {
    // 7 and 240 share no factor, so the values 0 to 239 all appear once before the sequence starts
    // again at index 240.
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>((i * 7 + 1) % 0xF0);
    return b;
}

} // namespace

// The first packed byte names the escape value; other bytes are literals until that value appears,
// and the byte after it is a control byte. In the first stream F0 00 yields a plain F0, F0 81 78
// yields 78 three times, and F0 24 FC copies 8 bytes from 4 back, rereading its own output. After
// F0 A0 31 32 there are 19 bytes, so F0 30 F8 03 copies 3 bytes from position 11. The second
// stream has 0 as its escape value and copies 7 bytes from 3 back.
TEST(PakLzDecode, WorkedExamples) {
    struct Case {
        Bytes packed;
        Bytes expected;
    } cases[] = {
        {{0xF0, 0x41, 0x42, 0x43, 0xF0, 0x00, 0xF0, 0x81, 0x78, 0xF0,
          0x24, 0xFC, 0xF0, 0xA0, 0x31, 0x32, 0xF0, 0x30, 0xF8, 0x03},
         {0x41, 0x42, 0x43, 0xF0, 0x78, 0x78, 0x78, 0xF0, 0x78, 0x78, 0x78,
          0xF0, 0x78, 0x78, 0x78, 0x31, 0x32, 0x31, 0x32, 0xF0, 0x78, 0x78}},
        {{0x00, 0x61, 0x62, 0x00, 0x00, 0x00, 0x51, 0xFD, 0xFF, 0x07, 0x00},
         {0x61, 0x62, 0x00, 0x61, 0x62, 0x00, 0x61, 0x62, 0x00, 0x61}},
    };
    for (const Case& c : cases) {
        // Room to spare: the output is exactly the tokens' bytes, the rest stays zero.
        PakDecodeResult r;
        Bytes out = Decode(c.packed, c.expected.size() + 40, &r);
        EXPECT_EQ(r.status, PakDecodeStatus::kComplete);
        EXPECT_EQ(r.dwProduced, c.expected.size());
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.expected.size()), c.expected);
        EXPECT_EQ(Bytes(out.begin() + c.expected.size(), out.end()), Bytes(40, 0));
        // And into a block of exactly the right size.
        EXPECT_EQ(Decode(c.packed, c.expected.size(), &r), c.expected);
        EXPECT_EQ(r.status, PakDecodeStatus::kComplete);
    }
}

// A control byte from 0x80 up is a run: bits 5 and 6 plus 1 give the pattern length, the low five
// bits plus 2 the repeat count, so 0xFF means 4 bytes 33 times. In 0x20 to 0x7F, bits 5 and 6
// select an offset of 1, 2 or 4 bytes, stored low byte first as a negative distance. With bit 4
// clear, the low four bits plus 4 are the length; with it set, low bits 0, 1 or 2 announce a
// length field of 1, 2 or 4 bytes.
TEST(PakLzDecode, TokenKinds) {
    const Bytes abcd = {0x61, 0x62, 0x63, 0x64};
    const Bytes l256 = Literals(256);
    // Bytes inside a token's fields are plain data even when they equal the escape value. The
    // length field F0 00 is 240, so that case yields 2 + 240 bytes, which is 121 pairs.
    struct Case {
        const char* what;
        Bytes packed;
        Bytes expected;
    } cases[] = {
        {"escaped escape", {0xF0, 0xF0, 0x00}, {0xF0}},
        {"zero as escape value", {0x00, 0x41, 0x00, 0x00, 0x42}, {0x41, 0x00, 0x42}},
        {"run 0x80: 1-byte pattern twice", {0xF0, 0xF0, 0x80, 0x11}, {0x11, 0x11}},
        {"run 0xFF: 4-byte pattern 33 times", Cat({{0xF0, 0xF0, 0xFF}, abcd}), Repeat(abcd, 33)},
        {"run of a 3-byte pattern", {0xF0, 0xF0, 0xC1, 1, 2, 3}, Repeat({1, 2, 3}, 3)},
        {"run pattern holding the escape value",
         {0xF0, 0xF0, 0xA0, 0xF0, 0x00},
         {0xF0, 0, 0xF0, 0}},
        {"short back-reference 0x20 copies 4", Cat({{0xF0}, abcd, {0xF0, 0x20, 0xFC}}),
         Repeat(abcd, 2)},
        {"short back-reference 0x2F copies 19", {0xF0, 9, 0xF0, 0x2F, 0xFF}, Bytes(20, 9)},
        {"distance 2, length 7 repeats cyclically",
         {0xF0, 1, 2, 0xF0, 0x23, 0xFE},
         {1, 2, 1, 2, 1, 2, 1, 2, 1}},
        {"offset 0x00 reaches 256 bytes back", Cat({{0xF0}, l256, {0xF0, 0x20, 0x00}}),
         Cat({l256, Bytes(l256.begin(), l256.begin() + 4)})},
        {"2-byte offset 0xFFFF is the previous byte",
         {0xF0, 5, 0xF0, 0x40, 0xFF, 0xFF},
         Bytes(5, 5)},
        {"4-byte offset -1", {0xF0, 5, 0xF0, 0x60, 0xFF, 0xFF, 0xFF, 0xFF}, Bytes(5, 5)},
        {"4-byte offset -3, 4-byte length 6",
         {0xF0, 1, 2, 3, 0xF0, 0x72, 0xFD, 0xFF, 0xFF, 0xFF, 6, 0, 0, 0},
         Repeat({1, 2, 3}, 3)},
        {"2-byte length 300", {0xF0, 7, 0xF0, 0x31, 0xFF, 0x2C, 0x01}, Bytes(301, 7)},
        {"long form of length 0 copies nothing", {0xF0, 1, 0xF0, 0x30, 0xFF, 0x00, 2}, {1, 2}},
        {"escape value as an offset field", Cat({{0xF0}, Literals(16), {0xF0, 0x20, 0xF0}}),
         Cat({Literals(16), Literals(4)})},
        {"escape value as a length field",
         {0xF0, 9, 8, 0xF0, 0x51, 0xFE, 0xFF, 0xF0, 0x00},
         Repeat({9, 8}, 121)},
        {"escape value as last byte of a token",
         {0xF0, 1, 0xF0, 0x81, 0xF0},
         {1, 0xF0, 0xF0, 0xF0}},
    };
    for (const Case& c : cases) {
        PakDecodeResult r;
        // The block is exactly full when the packed data ends. That must count as kComplete, since
        // kOutputFull needs a further byte that has no room.
        Bytes out = Decode(c.packed, c.expected.size(), &r);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(r.status, PakDecodeStatus::kComplete) << c.what;
        EXPECT_EQ(r.dwProduced, c.expected.size()) << c.what;
    }
}

TEST(PakLzDecode, TwoByteOffsetZeroReaches65536Back) {
    // The data must be longer than 65536 bytes for the reference to stay inside it: the copy
    // starts at 70000 - 65536 = 4464. A field of 0000 is 65536 cut to 16 bits, just as 00 stands
    // for 256 in a 1-byte offset.
    Bytes data(70000);
    std::mt19937 rng(7);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(rng() % 0xF0);
    Bytes packed = Cat({{0xF0}, data, {0xF0, 0x4F, 0x00, 0x00}}); // 19 bytes from 65536 back
    Bytes expected = Cat({data, Bytes(data.end() - 65536, data.end() - 65536 + 19)});
    PakDecodeResult r;
    EXPECT_EQ(Decode(packed, expected.size(), &r), expected);
    EXPECT_EQ(r.status, PakDecodeStatus::kComplete);
}

TEST(PakLzDecode, MethodsTwoAndThreeDecodeAlike) {
    Bytes packed = {0xF0, 0x41, 0x42, 0x43, 0xF0, 0x00, 0xF0, 0x81, 0x78, 0xF0, 0x24, 0xFC};
    Bytes a(40, 0), b(40, 0);
    // PakDecode takes both pointers first and then both sizes, unlike PakLzDecodeChecked, which
    // pairs each pointer with its size.
    PakDecode(kPakLz, packed.data(), a.data(), static_cast<DWORD>(packed.size()), 40);
    PakDecode(kPakLzAlt, packed.data(), b.data(), static_cast<DWORD>(packed.size()), 40);
    EXPECT_EQ(a, b);
    // Two blocks left at zero would also be equal, so this checks that something was really
    // decoded.
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 4), Bytes({0x41, 0x42, 0x43, 0xF0}));
}

// Each stop rule: decoding ends at the offending token, having written the
// bytes given and nothing after them.
TEST(PakLzDecode, StopsAtTheFirstTokenThatCrossesABound) {
    // Input and reference errors leave the whole token unwritten, while a run or copy that meets
    // the end of the block is written up to that end: 0xA2 asks for 2 bytes 4 times, and 5 of
    // those 8 fit. The distance is checked even when the length is 0. The displacement 0x80000000
    // is the one value whose negation does not fit in a signed 32-bit integer.
    struct Case {
        const char* what;
        Bytes packed;
        size_t cap;
        Bytes expected; // output up to the stop
        PakDecodeStatus status;
    } cases[] = {
        {"no packed data", {}, 4, {}, PakDecodeStatus::kComplete},
        {"escape value only", {0x41}, 4, {}, PakDecodeStatus::kComplete},
        {"escape as last byte", {0xF0, 1, 0xF0}, 8, {1}, PakDecodeStatus::kInputEnded},
        {"run without its pattern", {0xF0, 1, 0xF0, 0xA0, 2}, 8, {1}, PakDecodeStatus::kInputEnded},
        {"offset field cut short",
         {0xF0, 1, 2, 0xF0, 0x40, 0xFF},
         8,
         {1, 2},
         PakDecodeStatus::kInputEnded},
        {"length field cut short",
         {0xF0, 1, 0xF0, 0x31, 0xFF, 0x05},
         8,
         {1},
         PakDecodeStatus::kInputEnded},
        {"reference before the start",
         {0xF0, 1, 0xF0, 0x20, 0xFE, 2},
         8,
         {1},
         PakDecodeStatus::kBadReference},
        {"reference with no output yet",
         {0xF0, 0xF0, 0x20, 0xFF, 2},
         8,
         {},
         PakDecodeStatus::kBadReference},
        {"4-byte displacement of zero",
         {0xF0, 1, 0xF0, 0x60, 0, 0, 0, 0, 2},
         8,
         {1},
         PakDecodeStatus::kBadReference},
        {"4-byte positive displacement",
         {0xF0, 1, 0xF0, 0x60, 1, 0, 0, 0, 2},
         8,
         {1},
         PakDecodeStatus::kBadReference},
        {"4-byte most negative displacement",
         {0xF0, 1, 0xF0, 0x60, 0, 0, 0, 0x80},
         8,
         {1},
         PakDecodeStatus::kBadReference},
        {"zero-length copy from before the start",
         {0xF0, 1, 0xF0, 0x30, 0xFE, 0, 2},
         8,
         {1},
         PakDecodeStatus::kBadReference},
        {"output full at a literal", {0xF0, 1, 2, 3}, 2, {1, 2}, PakDecodeStatus::kOutputFull},
        {"output full at an escaped escape",
         {0xF0, 1, 0xF0, 0x00},
         1,
         {1},
         PakDecodeStatus::kOutputFull},
        {"output full inside a run",
         {0xF0, 0xF0, 0xA2, 1, 2},
         5,
         {1, 2, 1, 2, 1},
         PakDecodeStatus::kOutputFull},
        {"output full inside a copy",
         {0xF0, 1, 2, 0xF0, 0x2F, 0xFE},
         6,
         {1, 2, 1, 2, 1, 2},
         PakDecodeStatus::kOutputFull},
        {"empty output block", {0xF0, 1}, 0, {}, PakDecodeStatus::kOutputFull},
    };
    for (const Case& c : cases) {
        PakDecodeResult r;
        Bytes out = Decode(c.packed, c.cap, &r);
        // Padding the expected bytes with zeros to the full block makes the comparison cover the
        // part after the stop too, where a later literal such as the trailing 2 in several streams
        // would show up.
        Bytes expected = c.expected;
        expected.resize(c.cap, 0);
        EXPECT_EQ(out, expected) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.dwProduced, c.expected.size()) << c.what;
    }
}

TEST(PakLzDecode, ControlBytesThatAreNotTokensStopDecoding) {
    // Two groups are not tokens: 0x01 to 0x1F, which select no offset width, and the long
    // back-reference forms whose low four bits are 3 to 15 and so name no length width.
    Bytes bad;
    for (int v = 0x01; v <= 0x1F; ++v)
        bad.push_back(static_cast<uint8_t>(v));
    for (int high : {0x30, 0x50, 0x70})
        for (int low = 3; low <= 15; ++low)
            bad.push_back(static_cast<uint8_t>(high | low));
    // The FF bytes read as distance 1 at each offset width, which is valid after two literals, so
    // the control byte alone is the reason to stop. A decoder that skipped the token and went on
    // would write the 5 and 6.
    for (uint8_t ctl : bad) {
        // Enough following bytes for any field widths, then more literals.
        Bytes packed = {0xF0, 1, 2, 0xF0, ctl, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 1, 1, 5, 6};
        PakDecodeResult r;
        Bytes out = Decode(packed, 32, &r);
        Bytes expected(32, 0);
        expected[0] = 1;
        expected[1] = 2;
        EXPECT_EQ(out, expected) << int(ctl);
        EXPECT_EQ(r.status, PakDecodeStatus::kBadControl) << int(ctl);
    }
}

// A smaller block holds exactly the start of what a larger one gets, for
// streams long enough to run the decoder's wide paths near every boundary.
TEST(PakLzDecode, SmallerBlockHoldsThePrefix) {
    // The first 20 rows are identical and made of 8-byte flats; the others repeat every 5 bytes or
    // are all zero. The encoder thus has both runs and repeats to use.
    Bytes data;
    for (int row = 0; row < 40; ++row)
        for (int x = 0; x < 64; ++x)
            data.push_back(static_cast<uint8_t>(row < 20 ? x / 8 : (x * row) % 5));
    Bytes packed = PakLzEncode(data);
    // Each size up to 300 is tried, then steps of 37, an odd number, so that the end of the block
    // falls at changing alignments. ASSERT ends the test at the first mismatch instead of
    // reporting hundreds.
    for (size_t cap = 0; cap <= data.size(); cap += (cap < 300 ? 1 : 37)) {
        PakDecodeResult r;
        Bytes out = Decode(packed, cap, &r);
        ASSERT_EQ(out, Bytes(data.begin(), data.begin() + cap)) << cap;
        ASSERT_EQ(r.status,
                  cap < data.size() ? PakDecodeStatus::kOutputFull : PakDecodeStatus::kComplete);
    }
}

namespace {

// A random token stream: mostly well-formed tokens with random fields, and
// now and then a damaged or truncated one. With shortTokens, runs and
// back-references are short, as on dithered pictures, so that literal spans
// make up much of the stream.
Bytes RandomStream(std::mt19937& rng, size_t tokens, bool damage, bool shortTokens = false) {
    // n must not be 0, because it is the divisor.
    auto pick = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    Bytes s;
    // At least a quarter of the streams use 0 as the escape value, where an escaped escape is two
    // equal bytes.
    const uint8_t e = static_cast<uint8_t>(pick(4) == 0 ? 0 : pick(256));
    s.push_back(e);
    // Counts the output the tokens would give if undamaged. Back-references take their largest
    // valid distance from it, so each branch must add exactly what its token yields.
    size_t produced = 0;
    auto lit = [&]() {
        uint8_t b = static_cast<uint8_t>(pick(256));
        // A literal equal to the escape value would start a token, so it is changed to a
        // neighbouring value.
        if (b == e)
            b ^= 1;
        s.push_back(b);
        ++produced;
    };
    for (size_t t = 0; t < tokens; ++t) {
        // Of 20 draws, 6 give a literal span of 0 to 39 bytes, 1 an escaped escape, 3 a run and 10
        // a back-reference.
        const unsigned kind = pick(20);
        if (kind < 6) {
            for (unsigned n = pick(40); n > 0; --n)
                lit();
        } else if (kind < 7) {
            s.insert(s.end(), {e, 0});
            ++produced;
        } else if (kind < 10) {
            // The mask 0x63 keeps both pattern-length bits but only two count bits, so short runs
            // repeat 2 to 5 times and yield at most 20 bytes. The full mask allows 4 * 33 = 132.
            const unsigned ctl = 0x80 | (pick(128) & (shortTokens ? 0x63 : 0x7F));
            s.insert(s.end(), {e, static_cast<uint8_t>(ctl)});
            const unsigned k = ((ctl >> 5) & 3) + 1;
            for (unsigned j = 0; j < k; ++j)
                s.push_back(static_cast<uint8_t>(pick(256)));
            produced += k * ((ctl & 31) + 2);
        } else {
            // With no output there is nothing to refer back to, and the distance draw below would
            // divide by zero.
            if (produced == 0) {
                lit();
                continue;
            }
            // Mostly short distances, which exercise overlapping copies.
            size_t dist = pick(3) == 0
                              ? 1 + pick(std::min<size_t>(produced, 16))
                              : 1 + pick(static_cast<unsigned>(std::min<size_t>(produced, 70000)));
            // Reaches one to three bytes before the start of the output: with 10 bytes produced,
            // the distance is 11 to 13.
            if (damage && pick(40) == 0)
                dist = produced + 1 + pick(3);
            // A width that fits is often passed over for a wider one, so near distances also
            // appear in 2-byte and 4-byte fields. Beyond 65536 only the 4-byte field is left.
            const unsigned width = dist <= 256 && pick(2) ? 1 : dist <= 65536 && pick(2) ? 2 : 4;
            const unsigned sel = width == 1 ? 1 : width == 2 ? 2 : 3;
            const bool longForm = pick(shortTokens ? 8 : 2) == 0;
            size_t len;
            unsigned lengthWidth = 0;
            if (longForm) {
                lengthWidth = pick(3);
                // A quarter of the long forms have length 0 to 2, which the short form cannot
                // express. The limit of 256 keeps the length within a 1-byte field; 600 needs at
                // least two bytes.
                len = pick(4) == 0 ? pick(3) : pick(lengthWidth == 0 || shortTokens ? 256 : 600);
                s.insert(s.end(), {e, static_cast<uint8_t>(sel << 5 | 0x10 | lengthWidth)});
            } else {
                len = 4 + pick(16);
                s.insert(s.end(), {e, static_cast<uint8_t>(sel << 5 | (len - 4))});
            }
            // The subtraction wraps to the two's complement of the distance, and the loop stores
            // its low bytes first. Distance 3 becomes FD, FD FF or FD FF FF FF by width; distance
            // 256 becomes 00 in one byte.
            const uint32_t field = static_cast<uint32_t>(0u - dist);
            for (unsigned b = 0; b < width; ++b)
                s.push_back(static_cast<uint8_t>(field >> (8 * b)));
            const unsigned lw = longForm ? (lengthWidth == 0 ? 1 : lengthWidth == 1 ? 2 : 4) : 0;
            for (unsigned b = 0; b < lw; ++b)
                s.push_back(static_cast<uint8_t>(len >> (8 * b)));
            produced += len;
        }
        if (damage && pick(60) == 0)
            s[1 + pick(static_cast<unsigned>(s.size() - 1))] = static_cast<uint8_t>(pick(256));
    }
    // Removes one to three bytes from the end, often cutting the last token. The size check keeps
    // the subtraction from wrapping; a 3-byte stream may become empty.
    if (damage && pick(4) == 0 && s.size() > 2)
        s.resize(s.size() - 1 - pick(3));
    return s;
}

// Compares the whole block and not just the produced bytes, so a stray write after the stop counts
// as a difference. A failed ASSERT leaves only this function, and the caller's loop goes on to its
// next stream.
void ExpectSameAsReference(const Bytes& packed, size_t cap, const std::string& what) {
    Bytes expected(cap, 0);
    RefLzResult ref = RefLzDecode(packed, expected);
    PakDecodeResult r;
    Bytes out = Decode(packed, cap, &r);
    ASSERT_EQ(out, expected) << what;
    ASSERT_EQ(r.dwProduced, ref.produced) << what;
    ASSERT_EQ(r.status, ref.status) << what;
}

} // namespace

// Streams of long tokens and streams of short tokens between literal spans
// (which pack to more than a twelfth of their size) take different fast
// loops; both are compared with the reference.
TEST(PakLzDecode, MatchesReferenceOnRandomStreams) {
    std::mt19937 rng(2024);
    size_t spanStreams = 0;
    for (int i = 0; i < 3000; ++i) {
        // The two flags together run through all four combinations, 750 streams each.
        const bool damage = i % 2 == 1;
        const bool shortTokens = i % 4 >= 2;
        Bytes packed = RandomStream(rng, 1 + rng() % 120, damage, shortTokens);
        // An undamaged stream has at most 120 tokens of at most 599 bytes, under 72000 in all, so
        // 1 MiB holds it with ease. A damaged length field may ask for more, and the size is then
        // capped here.
        Bytes full(1 << 20, 0);
        const size_t produced = RefLzDecode(packed, full).produced;
        // Counts the streams that meet the condition for the span loop. Without the check after
        // the loop, a change to RandomStream could leave that loop untested while the comparisons
        // still passed.
        spanStreams += shortTokens && packed.size() * 12 > produced && produced > 200;
        // The exact size, some room to spare, and a block that is too small.
        for (size_t cap : {produced, produced + 1 + rng() % 300,
                           produced > 0 ? static_cast<size_t>(rng() % produced) : size_t(0)})
            ExpectSameAsReference(packed, cap,
                                  "stream " + std::to_string(i) + " cap " + std::to_string(cap));
    }
    EXPECT_GT(spanStreams, 500u) << "streams of short tokens are long enough for the fast loop";
}

TEST(PakLzDecode, MatchesReferenceOnDamagedEncoderOutput) {
    std::mt19937 rng(99);
    // Three bands of 16 rows give the encoder different material: flats 10 pixels wide, a
    // checkerboard of 0 and 200, and products with little repetition.
    Bytes picture;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 160; ++x)
            picture.push_back(static_cast<uint8_t>(y < 16   ? x / 10
                                                   : y < 32 ? ((x ^ y) & 1) * 200
                                                            : (x * y) >> 4));
    const Bytes packed = PakLzEncode(picture);
    for (int i = 0; i < 400; ++i) {
        // Each round damages a fresh copy, so damage does not pile up. One to four bytes are
        // overwritten from index 1 on, which keeps the escape value and with it most of the token
        // structure.
        Bytes damaged = packed;
        for (unsigned n = 1 + rng() % 4; n > 0; --n)
            damaged[1 + rng() % (damaged.size() - 1)] = static_cast<uint8_t>(rng());
        // Every third stream is also cut to a random length of at least one byte, so the escape
        // value remains.
        if (i % 3 == 0)
            damaged.resize(1 + rng() % damaged.size());
        ExpectSameAsReference(damaged, picture.size(), "damage " + std::to_string(i));
        // Half the picture's size makes the end of the block fall inside the damaged stream's
        // output as well.
        ExpectSameAsReference(damaged, picture.size() / 2, "damage " + std::to_string(i) + " half");
    }
}
