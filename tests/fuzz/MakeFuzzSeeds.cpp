// Writes the seed corpora of the fuzz targets from valid inputs made by the
// project's own writers: pictures built with CNewDib (every bit count, and
// RLE8 and RLE4 pictures coded by hand, since the picture object writes no
// compressed data), their BMP files, their LZ and DEFLATE streams, and pak
// archives made with CPakWriter, and wave files of every format the wave
// header reader accepts.
//
//   fuzz_seed_maker DIR      writes DIR/{lz,inflate,pak,packed_dib,bmp,wave}/*
//
// The seeds under tests/fuzz/seeds are its output, committed so that a long
// run (scripts/fuzz-long.sh) finds them; run it again when a format changes.
// Decoder seeds begin with the three capacity bytes of FuzzSupport.h.
#include "image/Newdib.h"
#include "pak/PakEntryHeader.h"
#include "pak/PakLzEncode.h"
#include "pak/PakWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

namespace {

void Save(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
        std::exit(1);
    }
}

// A picture with a pattern that has runs, repeats and noise in it.
Bytes PackedPicture(int width, int height, int bits, DWORD clrUsed = 0) {
    CNewDib dib;
    if (!dib.Create(width, height, 1, bits, DIB_RGB_COLORS))
        std::exit(1);
    const int colors = CNewDib::GetColorCount(bits, clrUsed);
    if (bits <= 8) {
        dib.GetBitmapInfo()->bmiHeader.biClrUsed = clrUsed;
        std::vector<RGBQUAD> table(colors);
        for (int i = 0; i < colors; ++i)
            table[i] = RGBQUAD{BYTE(i * 7), BYTE(255 - i), BYTE(i * 3), 0};
        dib.SetColorTable(0, colors, table.data());
    }
    const int stride = ((width * bits + 31) / 32) * 4;
    BYTE* p = static_cast<BYTE*>(dib.GetBits());
    unsigned noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < stride; ++i) {
            noise = noise * 1103515245u + 12345u;
            p[y * stride + i] = (i < stride / 2) ? BYTE(y * 16) : BYTE(noise >> 24);
        }
    HGLOBAL h = dib.CopyToPackedDIB();
    Bytes out(GlobalSize(h));
    std::memcpy(out.data(), GlobalLock(h), out.size());
    GlobalUnlock(h);
    GlobalFree(h);
    return out;
}

// A packed DIB header, then the colours and the data as given.
Bytes PackedHeader(int width, int height, int bits, DWORD compression, DWORD clrUsed,
                   const Bytes& data) {
    Bytes b(40, 0);
    PakWriteLe32(&b[0], 40);
    PakWriteLe32(&b[4], DWORD(width));
    PakWriteLe32(&b[8], DWORD(height));
    PakWriteLe16(&b[12], 1);
    PakWriteLe16(&b[14], WORD(bits));
    PakWriteLe32(&b[16], compression);
    PakWriteLe32(&b[32], clrUsed);
    for (DWORD i = 0; i < clrUsed; ++i)
        b.insert(b.end(), {BYTE(i * 60), BYTE(200 - i * 40), BYTE(i * 20), 0});
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Encoded runs, an absolute run with its pad byte, a delta, ends of line
// and the end of the bitmap, at 8 and at 4 bits per pixel.
Bytes PackedRle8() {
    return PackedHeader(7, 4, 8, BI_RLE8, 4,
                        {4, 1, 3, 2, 0, 0,             // row 0: runs, end of line
                         0, 3, 1, 2, 3, 0, 2, 0, 0, 0, // row 1: absolute of 3 + pad, run
                         0, 2, 2, 1,                   // delta: 2 right, 1 up
                         3, 3, 0, 1});                 // a run, end of bitmap
}

Bytes PackedRle4() {
    return PackedHeader(9, 3, 4, BI_RLE4, 4,
                        {5, 0x12, 4,    0x30, 0,    0, // row 0: runs of alternating nibbles
                         0, 5,    0x12, 0x31, 0x20, 0, // row 1: absolute of 5 nibbles + pad
                         0, 2,    1,    1,             // delta
                         3, 0x33, 0,    1});           // end of bitmap
}

Bytes BmpFile(const Bytes& packed) {
    Bytes b(14, 0);
    b[0] = 'B';
    b[1] = 'M';
    PakWriteLe32(&b[2], DWORD(14 + packed.size()));
    b.insert(b.end(), packed.begin(), packed.end());
    return b;
}

Bytes Deflate(const Bytes& in, int level, int strategy, bool bFlushMidway = false) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, -15, 8, strategy) != Z_OK)
        std::exit(1);
    Bytes out(deflateBound(&zs, uLong(in.size())) + 64);
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    const size_t half = bFlushMidway ? in.size() / 2 : 0;
    if (half != 0) {
        zs.next_in = const_cast<Bytef*>(in.data());
        zs.avail_in = uInt(half);
        deflate(&zs, Z_FULL_FLUSH);
    }
    zs.next_in = const_cast<Bytef*>(in.data() + half);
    zs.avail_in = uInt(in.size() - half);
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END)
        std::exit(1);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Capacity bytes: the decoded length exactly, or 4095 bytes explicitly.
Bytes WithCapacity(const Bytes& stream, bool bExplicit = false) {
    Bytes b = bExplicit ? Bytes{1, 0xFF, 0x0F} : Bytes{0, 0, 0};
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

// Back-references with 4-byte fields, which an encoder only writes for
// data more than 64 KiB long: a long form of 4-byte length 70000 at
// distance 1, then 4-byte offsets reaching 70000 bytes back.
Bytes FarReferences() {
    const BYTE e = 0xF0;
    Bytes b = {e, 'a', 'b', e, 0x32, 0xFF};
    const BYTE len[4] = {0x70, 0x11, 0x01, 0x00}; // 70000
    b.insert(b.end(), len, len + 4);
    const BYTE far[4] = {0x90, 0xEE, 0xFE, 0xFF}; // -70000
    b.insert(b.end(), {e, 0x6F});
    b.insert(b.end(), far, far + 4);
    b.insert(b.end(), {e, 0x70});
    b.insert(b.end(), far, far + 4);
    b.push_back(9);
    return b;
}

// A wave file: a format chunk of `tag`, `channels`, `rate`, `bits` and
// `align` (with `extra` after its 16 bytes), then `dataBytes` of samples;
// `first` is put before the format chunk.
Bytes Wave(WORD tag, int channels, DWORD rate, int bits, int align, DWORD dataBytes,
           const Bytes& extra = {}, const Bytes& first = {}) {
    Bytes fmt(16, 0);
    PakWriteLe16(&fmt[0], tag);
    PakWriteLe16(&fmt[2], WORD(channels));
    PakWriteLe32(&fmt[4], rate);
    PakWriteLe32(&fmt[8], rate * DWORD(align));
    PakWriteLe16(&fmt[12], WORD(align));
    PakWriteLe16(&fmt[14], WORD(bits));
    fmt.insert(fmt.end(), extra.begin(), extra.end());
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    b.insert(b.end(), first.begin(), first.end());
    const BYTE fmtId[4] = {'f', 'm', 't', ' '};
    b.insert(b.end(), fmtId, fmtId + 4);
    b.resize(b.size() + 4);
    PakWriteLe32(&b[b.size() - 4], DWORD(fmt.size()));
    b.insert(b.end(), fmt.begin(), fmt.end());
    const BYTE dataId[4] = {'d', 'a', 't', 'a'};
    b.insert(b.end(), dataId, dataId + 4);
    b.resize(b.size() + 4);
    PakWriteLe32(&b[b.size() - 4], dataBytes);
    // MS ADPCM blocks begin with a coefficient index below 7 per channel.
    for (DWORD i = 0; i < dataBytes; ++i)
        b.push_back(tag == 2 ? BYTE(i % 7) : BYTE((i * 37) ^ (i >> 3)));
    PakWriteLe32(&b[4], DWORD(b.size() - 8));
    return b;
}

// The extension of an extensible format chunk: 22 bytes, subformat `tag`.
Bytes Extensible(WORD tag, int validBits) {
    Bytes e(24, 0);
    PakWriteLe16(&e[0], 22);
    PakWriteLe16(&e[2], WORD(validBits));
    PakWriteLe32(&e[4], 3); // front left and right
    PakWriteLe16(&e[8], tag);
    const BYTE tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    std::memcpy(&e[10], tail, sizeof tail);
    return e;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const fs::path top = argv[1];

    const struct {
        const char* name;
        Bytes packed;
    } pictures[] = {
        {"bits1", PackedPicture(13, 5, 1)},
        {"bits4", PackedPicture(9, 4, 4)},
        {"bits8-16", PackedPicture(10, 6, 8, 16)},
        {"bits8", PackedPicture(8, 4, 8)},
        {"bits16", PackedPicture(6, 3, 16)},
        {"bits24", PackedPicture(5, 3, 24)},
        {"bits32", PackedPicture(4, 3, 32)},
        {"rle8", PackedRle8()},
        {"rle4", PackedRle4()},
    };
    for (const auto& p : pictures) {
        Save(top / "packed_dib", std::string(p.name) + ".dib", p.packed);
        Save(top / "bmp", std::string(p.name) + ".bmp", BmpFile(p.packed));
    }

    const Bytes small = BmpFile(pictures[1].packed);
    const Bytes large = BmpFile(PackedPicture(64, 40, 8, 32));
    Save(top / "lz", "picture4.lz", WithCapacity(PakLzEncode(small)));
    Save(top / "lz", "picture8.lz", WithCapacity(PakLzEncode(large)));
    Save(top / "lz", "picture8-room.lz", WithCapacity(PakLzEncode(large), true));
    // The two worked examples of the format: every token form with 1- and
    // 2-byte fields.
    Save(top / "lz", "tokens.lz",
         WithCapacity({0xF0, 0x41, 0x42, 0x43, 0xF0, 0x00, 0xF0, 0x81, 0x78, 0xF0,
                       0x24, 0xFC, 0xF0, 0xA0, 0x31, 0x32, 0xF0, 0x30, 0xF8, 0x03}));
    Save(top / "lz", "tokens16.lz",
         WithCapacity({0x00, 0x61, 0x62, 0x00, 0x00, 0x00, 0x51, 0xFD, 0xFF, 0x07, 0x00}));
    Save(top / "lz", "far.lz", WithCapacity(FarReferences()));

    Save(top / "inflate", "empty-stored.deflate", WithCapacity({0x01, 0x00, 0x00, 0xFF, 0xFF}));
    Save(top / "inflate", "dynamic.deflate", WithCapacity(Deflate(large, 9, Z_DEFAULT_STRATEGY)));
    Save(top / "inflate", "dynamic-room.deflate",
         WithCapacity(Deflate(small, 9, Z_DEFAULT_STRATEGY), true));
    Save(top / "inflate", "fixed.deflate", WithCapacity(Deflate(small, 6, Z_FIXED)));
    Save(top / "inflate", "huffman-only.deflate", WithCapacity(Deflate(small, 6, Z_HUFFMAN_ONLY)));
    Save(top / "inflate", "stored.deflate", WithCapacity(Deflate(small, 0, Z_DEFAULT_STRATEGY)));
    Save(top / "inflate", "two-blocks.deflate",
         WithCapacity(Deflate(large, 1, Z_DEFAULT_STRATEGY, true)));
    // Recipes (FuzzInflate.cpp): the picture deflated by the target itself,
    // whole at level 9, and at level 6 with one byte damaged midway.
    Bytes recipe = {0x02, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00};
    recipe.insert(recipe.end(), large.begin(), large.end());
    Save(top / "inflate", "recipe.deflate", recipe);
    recipe[3] = 0x06;
    recipe[4] = 0x90;
    recipe[5] = 0x01;
    recipe[6] = 0x10;
    Save(top / "inflate", "recipe-damaged.deflate", recipe);

    // Archives: one entry of each method, and one whose last entry has a
    // method without a decoder.
    CPakWriter writer;
    std::string error;
    const Bytes rle = BmpFile(pictures[7].packed);
    if (!writer.AddEntry(small, kPakStored, &error) || !writer.AddEntry(small, kPakLz, &error) ||
        !writer.AddEntry(rle, kPakLzAlt, &error) || !writer.AddEntry(small, kPakDeflate, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Bytes archive;
    writer.Build(&archive);
    Save(top / "pak", "methods.pak", archive);
    writer.AddPackedEntry({1, 2, 3}, 40, 1);
    writer.Build(&archive);
    Save(top / "pak", "no-decoder.pak", archive);

    Save(top / "wave", "pcm16-mono.wav", Wave(1, 1, 22050, 16, 2, 400));
    Save(top / "wave", "pcm8-stereo.wav", Wave(1, 2, 8000, 8, 2, 300));
    Save(top / "wave", "pcm24.wav", Wave(1, 2, 48000, 24, 6, 360));
    Save(top / "wave", "pcm32.wav", Wave(1, 1, 96000, 32, 4, 400));
    Save(top / "wave", "float.wav", Wave(3, 2, 44100, 32, 8, 400));
    Save(top / "wave", "alaw.wav", Wave(6, 1, 8000, 8, 1, 200));
    Save(top / "wave", "mulaw.wav", Wave(7, 1, 11025, 8, 1, 200));
    Bytes ima(4, 0);
    PakWriteLe16(&ima[0], 2);
    PakWriteLe16(&ima[2], 505); // samples per block
    Save(top / "wave", "ima-adpcm.wav", Wave(0x11, 1, 22050, 4, 256, 600, ima));
    // MS ADPCM: samples per block, then the seven standard coefficient pairs.
    Bytes ms(4 + 2 + 28, 0);
    PakWriteLe16(&ms[0], 32);
    PakWriteLe16(&ms[2], 244);
    PakWriteLe16(&ms[4], 7);
    const short coefficients[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
    for (int i = 0; i < 14; ++i)
        PakWriteLe16(&ms[6 + 2 * i], WORD(coefficients[i]));
    Save(top / "wave", "ms-adpcm.wav", Wave(2, 2, 22050, 4, 256, 512, ms));
    Save(top / "wave", "extensible.wav", Wave(0xFFFE, 2, 44100, 16, 4, 400, Extensible(1, 16)));
    const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    Save(top / "wave", "list-first.wav", Wave(1, 1, 16000, 16, 2, 101, {}, list));
    return 0;
}
