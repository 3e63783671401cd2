// The wave header reader: what it accepts, with the sizes it works out, and
// what it refuses, with the reason; hostile headers (a rate of 1 Hz, data
// the file does not hold, sizes that would take gigabytes as played) are
// refused before anything is allocated for them.
#include "platform/WaveHeader.h"

#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace test_wave;

bool Read(const std::string& bytes, WaveInfo* pInfo, std::string* pWhy) {
    return ReadWaveHeader(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), pInfo, pWhy);
}

// An IMA ADPCM file: blocks of `align` bytes, mono.
std::string Ima(uint32_t rate, int align, uint32_t dataBytes) {
    std::string b = Bytes(rate, 1, 4, dataBytes, kWaveFormatImaAdpcm);
    PatchLe(&b, kBlockAlign, uint32_t(align), 2);
    return b;
}

TEST(WaveHeader, AcceptsWhatPlaysAndWorksOutItsSizes) {
    std::string withChunks = Bytes(22050, 1, 16, 400);
    // A LIST chunk of odd size (and its pad byte) before the format chunk,
    // and a wrong RIFF size, as streaming writers leave it.
    withChunks.insert(12, std::string("LIST\x03\0\0\0abc\0", 12));
    PatchLe(&withChunks, 4, 0xFFFFFFFF, 4);
    struct Case {
        const char* name;
        std::string bytes;
        uint64_t frames, decodedBytes, playBytes;
    } const cases[] = {
        {"16-bit mono", Bytes(22050, 1, 16, 44100), 22050, 44100, 176400},
        {"8-bit stereo at 8 kHz", Bytes(8000, 2, 8, 1600), 800, 1600, 17640},
        {"24-bit stereo at 48 kHz", Bytes(48000, 2, 24, 6 * 480), 480, 480 * 8, 441 * 4},
        {"float", Bytes(44100, 2, 32, 800, kWaveFormatFloat), 100, 800, 400},
        {"mu-law", Bytes(11025, 1, 8, 1000, kWaveFormatMuLaw), 1000, 2000, 16000},
        {"trailing part of a frame", Bytes(22050, 1, 16, 401), 200, 400, 1600},
        {"other chunks first", withChunks, 200, 400, 1600},
        // 505 frames a block; a part block counts whole.
        {"IMA ADPCM", Ima(44100, 256, 300), 1010, 2020, 4040},
        {"empty data", Bytes(22050, 1, 16, 0), 0, 0, 0},
    };
    for (const Case& c : cases) {
        WaveInfo info;
        std::string why;
        ASSERT_TRUE(Read(c.bytes, &info, &why)) << c.name << ": " << why;
        EXPECT_EQ(c.frames, info.frames) << c.name;
        EXPECT_EQ(c.decodedBytes, info.decodedBytes) << c.name;
        EXPECT_EQ(c.playBytes, info.playBytes) << c.name;
    }
}

TEST(WaveHeader, RefusesWhatIsOutsideTheBounds) {
    std::string shortData = Bytes(22050, 1, 16, 400);
    shortData.resize(shortData.size() - 1);
    std::string hugeData = Bytes(22050, 1, 16, 0);
    PatchLe(&hugeData, kDataSize, 0xFFFFFFF0, 4);
    std::string misaligned = Bytes(22050, 2, 16, 400);
    PatchLe(&misaligned, kBlockAlign, 2, 2);
    std::string dataFirst =
        std::string("RIFF\0\0\0\0WAVEdata\0\0\0\0", 20) + Bytes(22050, 1, 16, 0).substr(12);
    std::string cutShort = Bytes(22050, 1, 16, 0).substr(0, 40);
    std::string manyChunks = Bytes(22050, 1, 16, 10);
    for (int i = 0; i < kWaveMaxChunks; ++i)
        manyChunks.insert(12, std::string("JUNK\0\0\0\0", 8));
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    } const cases[] = {
        // The fault: 3,100 bytes at 1 Hz asked for gigabytes as played.
        {"1 Hz", Bytes(1, 1, 16, 3100), "sample rate of 1 Hz is outside 4000 to 192000 Hz"},
        {"below the rates", Bytes(3999, 1, 8, 100), "sample rate of 3999 Hz"},
        {"above the rates", Bytes(192001, 1, 8, 100), "sample rate of 192001 Hz"},
        {"no channels", Bytes(22050, 0, 16, 100), "0 channels"},
        {"nine channels", Bytes(22050, 9, 16, 100), "9 channels"},
        {"12-bit PCM", Bytes(22050, 1, 12, 100), "12-bit samples"},
        {"16-bit float", Bytes(22050, 1, 16, 100, kWaveFormatFloat), "16-bit samples"},
        {"MPEG", Bytes(22050, 1, 16, 100, 0x55), "format 85 is not one that plays"},
        {"block alignment", misaligned, "block alignment of 2 bytes"},
        {"data past the end", shortData, "data chunk says 400 bytes but the file holds 399"},
        {"data of 4 GiB", hugeData, "data chunk says 4294967280 bytes"},
        {"data before the format", dataFirst, "no format chunk before its data"},
        {"header cut short", cutShort, "no data chunk"},
        {"chunks without end", manyChunks, "more than 256 chunks before its data"},
        {"not RIFF", "RIFX" + Bytes(22050, 1, 16, 10).substr(4), "not a wave file"},
        {"text", "hello, this is not a sound", "not a wave file"},
        {"empty file", "", "not a wave file"},
        // 6 MB at 4 kHz plays for 25 minutes: 265 MB as played.
        {"long as played", Bytes(4000, 1, 8, 6000000), "bytes as played"},
        // Two frames a byte at 192 kHz: 17 MB of ADPCM decode to 68 MB.
        {"ADPCM decoding large", Ima(192000, 2048, 17000000), "decode to"},
    };
    for (const Case& c : cases) {
        WaveInfo info;
        std::string why;
        EXPECT_FALSE(Read(c.bytes, &info, &why)) << c.name;
        EXPECT_NE(std::string::npos, why.find(c.why)) << c.name << ": " << why;
    }
}

TEST(WaveHeader, FileLargerThanTheLimitIsRefusedUnread) {
    TempDir dir;
    const std::string path = dir / "HUGE.WAV";
    WriteFileBytes(path, Bytes(22050, 1, 16, 100));
    {
        // Sparse: 65 MiB on paper, a few bytes on disk.
        std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(std::streamoff(kWaveMaxBytes + (1 << 20)));
        out.put('\0');
    }
    std::vector<BYTE> bytes;
    WaveInfo info;
    std::string why;
    EXPECT_FALSE(ReadWaveFile(path.c_str(), &bytes, &info, &why));
    EXPECT_NE(std::string::npos, why.find("more than the 64 MiB a wave file may be")) << why;
    EXPECT_TRUE(bytes.empty());

    WriteFileBytes(path, Bytes(22050, 1, 16, 100));
    ASSERT_TRUE(ReadWaveFile(path.c_str(), &bytes, &info, &why)) << why;
    EXPECT_EQ(144u, bytes.size());
    EXPECT_FALSE(ReadWaveFile((dir / "MISSING.WAV").c_str(), &bytes, &info, &why));
    EXPECT_NE(std::string::npos, why.find("cannot be opened")) << why;
}

// Judged from the file, the header alone is read: the verdict and the sizes
// are those of the whole file in memory.
TEST(WaveHeader, TheFileAloneGivesTheSameVerdict) {
    TempDir dir;
    const std::string path = dir / "TICK.WAV";
    std::string extensible = Bytes(44100, 2, 16, 400);
    // A 40-byte extensible format chunk in place of the 16-byte one.
    extensible.replace(16, 4, std::string("\x28\0\0\0", 4));
    extensible.insert(36, std::string("\x16\0\x10\0\x03\0\0\0\x01\0\0\0\0\0\x10\0\x80\0\0"
                                      "\xAA\0\x38\x9B\x71",
                                      24));
    PatchLe(&extensible, kFormatTag, kWaveFormatExtensible, 2);
    for (const std::string& bytes :
         {Bytes(22050, 1, 16, 400), Bytes(1, 1, 16, 3100), Ima(22050, 512, 1500), extensible,
          extensible.substr(0, 50), std::string("RIFF")}) {
        WriteFileBytes(path, bytes);
        WaveInfo fromMemory, fromFile;
        std::string whyMemory, whyFile;
        const bool ok = Read(bytes, &fromMemory, &whyMemory);
        EXPECT_EQ(ok, ReadWaveFile(path.c_str(), NULL, &fromFile, &whyFile)) << whyFile;
        EXPECT_EQ(whyMemory, whyFile);
        EXPECT_EQ(fromMemory.frames, fromFile.frames);
        EXPECT_EQ(fromMemory.playBytes, fromFile.playBytes);
        EXPECT_EQ(fromMemory.dataOffset, fromFile.dataOffset);
    }
    WaveInfo info;
    std::string why;
    WriteFileBytes(path, extensible);
    ASSERT_TRUE(ReadWaveFile(path.c_str(), NULL, &info, &why)) << why;
    EXPECT_EQ(kWaveFormatPcm, info.wFormat);
    EXPECT_EQ(100u, info.frames);
}

TEST(WaveHeader, PlayTimeOfLongSoundsDoesNotWrap) {
    // 30 s as played is 5,292,000 bytes: times 1000 it passes 2^32.
    EXPECT_EQ(30000, WavePlayMilliseconds(30 * 176400));
    EXPECT_EQ(380000, WavePlayMilliseconds(kWaveMaxBytes / 176400 * 176400));
}

} // namespace
