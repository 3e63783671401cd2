// The LZ encoder: every output decodes back to its input exactly with no
// stop, the escape value is the least frequent byte, and pictures' runs and
// repeats are used rather than spelled out.
#include "pak/PakLzEncode.h"
#include "pak/PakLzDecode.h"
#include "tests/pak/LzReference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes Periodic(size_t n, std::initializer_list<uint8_t> pattern) {
    Bytes b;
    while (b.size() < n)
        for (uint8_t v : pattern)
            if (b.size() < n)
                b.push_back(v);
    return b;
}

Bytes Random(size_t n, unsigned seed, unsigned range = 256) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (uint8_t& v : b)
        v = static_cast<uint8_t>(rng() % range);
    return b;
}

// A 320 x 200 8-bit picture: bands, a gradient, a dithered patch, noise.
Bytes Picture() {
    Bytes b;
    std::mt19937 rng(3);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t c = static_cast<uint8_t>(y / 8);
            if (y >= 50 && y < 100)
                c = static_cast<uint8_t>(60 + x / 5);
            else if (y >= 100 && y < 150)
                c = static_cast<uint8_t>(((x ^ y) & 1) ? 90 : 91);
            else if (y >= 150 && x > 200)
                c = static_cast<uint8_t>(rng() % 7);
            b.push_back(c);
        }
    return b;
}

// Decodes `packed` with both the product decoder and the reference, into a
// block of exactly `size` bytes, and requires a complete, exact decode.
void ExpectRoundTrip(const Bytes& data, const std::string& what) {
    const Bytes packed = PakLzEncode(data);
    Bytes out(data.size(), 0);
    PakDecodeResult r = PakLzDecodeChecked(packed.data(), static_cast<DWORD>(packed.size()),
                                           out.data(), static_cast<DWORD>(out.size()));
    EXPECT_EQ(r.status, PakDecodeStatus::kComplete) << what;
    EXPECT_EQ(r.dwProduced, data.size()) << what;
    EXPECT_TRUE(out == data) << what;
    Bytes ref(data.size(), 0);
    RefLzResult rr = RefLzDecode(packed, ref);
    EXPECT_EQ(rr.status, PakDecodeStatus::kComplete) << what;
    EXPECT_TRUE(ref == data) << what;
}

} // namespace

TEST(PakLzEncode, RoundTrips) {
    Bytes allValues;
    for (int i = 0; i < 256 * 3; ++i)
        allValues.push_back(static_cast<uint8_t>(i * 37));
    Bytes longFlat(300000, 0x42);
    Bytes farRepeat = Random(70000, 1);
    farRepeat.insert(farRepeat.end(), farRepeat.begin(), farRepeat.begin() + 5000);
    struct Case {
        const char* what;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {7}},
        {"three bytes", {1, 1, 1}},
        {"every byte value, none absent", allValues},
        {"flat, beyond a 2-byte length", longFlat},
        {"period 2", Periodic(1000, {1, 2})},
        {"period 3", Periodic(1000, {1, 2, 3})},
        {"period 4", Periodic(1000, {1, 2, 3, 4})},
        {"period 7", Periodic(1000, {1, 2, 3, 4, 5, 6, 7})},
        {"random", Random(20000, 2)},
        {"random, few values", Random(20000, 3, 4)},
        {"repeat beyond a 2-byte offset", farRepeat},
        {"picture", Picture()},
    };
    for (const Case& c : cases)
        ExpectRoundTrip(c.data, c.what);
}

TEST(PakLzEncode, EscapeValueIsTheLeastFrequentByte) {
    Bytes data = Random(5000, 4);
    for (uint8_t& b : data)
        if (b == 0x37 || b == 0x12)
            b = 0x40; // 0x12 and 0x37 absent: 0x12 is the smallest of them
    EXPECT_EQ(PakLzEncode(data)[0], 0x12);

    // Every value present: the rarest one is chosen and its literals escaped.
    Bytes all;
    for (int v = 0; v < 256; ++v)
        all.insert(all.end(), v == 0xA0 ? 1 : 3, static_cast<uint8_t>(v));
    const Bytes packed = PakLzEncode(all);
    EXPECT_EQ(packed[0], 0xA0);
    ExpectRoundTrip(all, "every value present");
}

TEST(PakLzEncode, UsesRunsAndRepeatsOnPictures) {
    // A flat frame is a few tokens; rows repeated from above cost a few
    // bytes each; noise costs about its own size.
    EXPECT_LT(PakLzEncode(Bytes(640 * 480, 9)).size(), 16u);
    Bytes rows;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            rows.push_back(static_cast<uint8_t>(x / 3));
    EXPECT_LT(PakLzEncode(rows).size(), 1200u);
    const Bytes picture = Picture();
    EXPECT_LT(PakLzEncode(picture).size(), picture.size() / 8);
    const Bytes noise = Random(10000, 5);
    EXPECT_LE(PakLzEncode(noise).size(), noise.size() + noise.size() / 128 + 1);
}
