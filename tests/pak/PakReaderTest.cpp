// LoadPakEntry: where it finds an entry, what each method yields, every way
// an entry fails, and that no call leaves a file open or a block behind,
// whichever allocation or lock fails.
#include "pak/PakReader.h"
#include "pak/PakDirectory.h"
#include "pak/PakEntryProblem.h"
#include "pak/PakLzEncode.h"
#include "platform/FaultInjection.h"
#include "platform/File.h"
#include "tests/pak/LzReference.h"
#include "tests/pak/PakArchiveFixture.h"
#include "tests/support/FailingNew.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// A BMP-file-like image: 14 header bytes, then `n` body bytes.
Bytes Image(size_t n, uint8_t seed) {
    Bytes b(14, 0xEE);
    b[0] = 'B';
    b[1] = 'M';
    for (size_t i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(i < n / 2 ? seed : (i * seed) >> 3));
    return b;
}

Bytes Body(const Bytes& image) {
    return Bytes(image.begin() + 14, image.end());
}

Bytes RawDeflate(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size())) + 64;
    Bytes out(size);
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// The block's bytes, after checking that it is unlocked; frees the block.
Bytes TakeBlock(HGLOBAL h) {
    EXPECT_EQ(GlobalLockCount(h), 0u);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    Bytes b(p, p + GlobalSize(h));
    GlobalUnlock(h);
    GlobalFree(h);
    return b;
}

class PakReader : public ::testing::Test {
protected:
    void SetUp() override { m_blocks = GlobalBlockCount(); }
    void TearDown() override {
        EXPECT_EQ(CFile::OpenCount(), 0);
        EXPECT_EQ(GlobalBlockCount(), m_blocks);
    }

    std::string Write(const Bytes& archive) {
        std::string path = m_dir / "frames.pak";
        WriteFileBytes(path, archive);
        return path;
    }

    // The entry's bytes; fails the test when the reader returns NULL or
    // leaves anything behind but the result.
    Bytes Load(const std::string& path, WORD n) {
        HGLOBAL h = LoadPakEntry(path.c_str(), n);
        EXPECT_EQ(CFile::OpenCount(), 0);
        if (h == NULL) {
            ADD_FAILURE() << "entry " << n << " failed";
            return {};
        }
        EXPECT_EQ(GlobalBlockCount(), m_blocks + 1);
        return TakeBlock(h);
    }

    TempDir m_dir;
    long m_blocks = 0;
};

} // namespace

TEST_F(PakReader, FindsEntriesWhereverTheDirectoryPoints) {
    const Bytes a = Image(100, 3), b = Image(57, 9), c = Image(300, 200);
    const std::vector<FixtureEntry> plain = {
        {a, static_cast<uint32_t>(a.size()), 0},
        {RawDeflate(b), static_cast<uint32_t>(b.size()), 4},
        {PakLzEncode(c), static_cast<uint32_t>(c.size()), 2},
    };
    std::vector<FixtureEntry> noisy = plain;
    for (size_t i = 0; i < noisy.size(); ++i) {
        noisy[i].reserved = static_cast<uint8_t>(0xA5 + i);
        noisy[i].lead = {0xDE, 0xAD, 0xBE, static_cast<uint8_t>(i)};
        noisy[i].extra = Bytes(3 + 250 * i, 0x5A);
    }
    struct Layout {
        const char* what;
        Bytes archive;
        std::vector<WORD> numbers;
    } layouts[] = {
        {"in order", BuildArchive(plain), {0, 1, 2}},
        {"reverse order, garbage in unread fields, extra bytes",
         BuildArchive(noisy, {}, {2, 0, 1}, {0xFF, 0x12, 0x34, 0x56}),
         {0, 1, 2}},
        {"high entry numbers in a sparse directory",
         BuildArchive(plain, {7, 1000, 65535}, {1, 2, 0}),
         {7, 1000, 65535}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        const std::string path = Write(l.archive);
        EXPECT_EQ(Load(path, l.numbers[0]), Body(a));
        EXPECT_EQ(Load(path, l.numbers[1]), Body(b));
        EXPECT_EQ(Load(path, l.numbers[2]), Body(c));
    }
}

TEST_F(PakReader, WhatEachMethodYields) {
    const Bytes img = Image(200, 7);
    const DWORD size = static_cast<DWORD>(img.size());
    Bytes lz = PakLzEncode(img);
    Bytes damagedLz = lz;
    damagedLz.resize(lz.size() / 2);
    damagedLz.push_back(lz[0]); // ends on a lone escape value
    Bytes damagedLzOut(img.size(), 0);
    RefLzDecode(damagedLz, damagedLzOut);

    Bytes tailZero = Body(img);
    std::fill(tailZero.begin() + 50, tailZero.end(), 0);

    struct Case {
        const char* what;
        FixtureEntry entry;
        Bytes expected;
    } cases[] = {
        {"stored", {img, size, 0}, Body(img)},
        {"stored, packed size smaller", {Bytes(img.begin(), img.begin() + 64), size, 0}, tailZero},
        {"stored, packed size larger",
         {Bytes(img.begin(), img.end()), size - 20, 0},
         Bytes(img.begin() + 14, img.end() - 20)},
        {"LZ, method 2", {lz, size, 2}, Body(img)},
        {"LZ, method 3", {lz, size, 3}, Body(img)},
        {"DEFLATE", {RawDeflate(img), size, 4}, Body(img)},
        {"damaged LZ data still yields a block", {damagedLz, size, 2}, Body(damagedLzOut)},
        {"damaged DEFLATE data still yields a block",
         {Bytes(30, 0xFF), size, 4},
         Bytes(img.size() - 14, 0)},
        {"method 1 decodes nothing", {img, size, 1}, Bytes(img.size() - 14, 0)},
        {"method 5 decodes nothing", {img, size, 5}, Bytes(img.size() - 14, 0)},
        {"method 255 decodes nothing", {img, size, 255}, Bytes(img.size() - 14, 0)},
        {"15 bytes give a 1-byte block", {img, 15, 0}, Bytes(1, img[14])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(BuildArchive({c.entry}));
        EXPECT_EQ(Load(path, 0), c.expected);
        // The peek passes every entry that loads and reads its header.
        PakEntryHeader header{};
        EXPECT_TRUE(PakPeekEntry(path.c_str(), 0, &header));
        EXPECT_EQ(header.dwUnpackedSize, c.entry.unpacked);
        EXPECT_EQ(header.bMethod, c.entry.method);
    }
}

TEST_F(PakReader, FailingEntriesGiveNullAndLeaveNothing) {
    const Bytes img = Image(40, 1);
    const DWORD size = static_cast<DWORD>(img.size());
    const Bytes good = BuildArchive({{img, size, 0}});
    const size_t headerAt = 4 + 4 + 4; // directory of one slot, then the 4 unread bytes

    auto withV = [&](uint32_t v) {
        Bytes b = good;
        PutLe32(b, 4, v);
        return b;
    };
    auto withHeaderField = [&](size_t offset, uint32_t v) {
        Bytes b = good;
        PutLe32(b, headerAt + offset, v);
        return b;
    };
    // A file that begins with a valid header of a stored entry, and whose
    // directory value for entry 10 (inside that entry's data) is 2^32 - 4:
    // a reader that let V + 4 wrap to 32 bits would read the header at 0.
    Bytes wrapBait(12 + 100, 0x33);
    PutLe32(wrapBait, 0, 100);
    PutLe32(wrapBait, 4, 100);
    wrapBait[8] = 0;
    wrapBait[9] = 0;
    wrapBait[10] = 0;
    wrapBait[11] = 0;
    PutLe32(wrapBait, 4 + 4 * 10, 0xFFFFFFFCu);

    struct Case {
        const char* what;
        Bytes archive;
        WORD entry;
    } cases[] = {
        {"entry number past the end of the file", good, 3},
        {"directory value past the end of the file", withV(5000), 0},
        {"header cut short by the end of the file", withV(static_cast<uint32_t>(good.size() - 10)),
         0},
        {"packed size past the end of the file", withHeaderField(0, size + 1), 0},
        {"extra bytes past the end of the file",
         [&] {
             Bytes b = good;
             b[headerAt + 10] = 0xFF;
             return b;
         }(),
         0},
        {"position of 2^31", withV(0x7FFFFFFCu), 0},
        {"position that wraps in 32 bits", wrapBait, 10},
        {"unpacked size 14", withHeaderField(4, 14), 0},
        {"unpacked size 1", withHeaderField(4, 1), 0},
        {"unpacked size 0", withHeaderField(4, 0), 0},
        {"unpacked size beyond the reader's limit", withHeaderField(4, kPakMaxUnpackedSize + 1), 0},
        {"unpacked size 4 GiB - 1", withHeaderField(4, 0xFFFFFFFFu), 0},
        {"empty file", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(c.archive);
        EXPECT_EQ(LoadPakEntry(path.c_str(), c.entry), nullptr);
        // The peek refuses them by the same steps, before any data is read.
        PakEntryHeader header;
        EXPECT_FALSE(PakPeekEntry(path.c_str(), c.entry, &header));
        EXPECT_EQ(CFile::OpenCount(), 0);
        EXPECT_EQ(GlobalBlockCount(), m_blocks);
    }
    // The good archive itself loads, so the failures above come from the damage.
    EXPECT_EQ(Load(Write(good), 0), Body(img));
}

TEST_F(PakReader, MissingFileOrDirectoryGivesNullAndCreatesNothing) {
    const std::string missing = m_dir / "NOPE.PAK";
    EXPECT_EQ(LoadPakEntry(missing.c_str(), 0), nullptr);
    EXPECT_FALSE(FileExists(missing));
    EXPECT_EQ(LoadPakEntry(m_dir.path().c_str(), 0), nullptr);
    EXPECT_EQ(LoadPakEntry("", 0), nullptr);
}

TEST_F(PakReader, DosPathsFindTheArchive) {
    const Bytes img = Image(30, 4);
    WriteFileBytes(m_dir / "files/screen.pak",
                   BuildArchive({{img, static_cast<uint32_t>(img.size()), 0}}));
    ScopedChdir cd(m_dir.path());
    HGLOBAL h = LoadPakEntry("FILES\\SCREEN.PAK", 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(TakeBlock(h), Body(img));
}

// Fails each fallible operation of a call in turn (heap allocations, global
// allocations and locks, the DEFLATE decoder's memory) until a call runs with
// no failure. Every failed call returns NULL with nothing left open or
// allocated, except a failure inside the DEFLATE decoder, which the reader
// does not see: its block then holds zeros where nothing was decoded.
TEST_F(PakReader, EveryAllocationFailureReleasesEverything) {
    const Bytes img = Image(3000, 11);
    const DWORD size = static_cast<DWORD>(img.size());
    const std::string path = Write(BuildArchive({
        {img, size, 0},
        {PakLzEncode(img), size, 2},
        {RawDeflate(img), size, 4},
    }));
    for (WORD entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        long k = 1;
        int failures = 0;
        for (;; ++k) {
            // Every call starts without the storage a former call kept.
            PakReleaseWorkingStorage();
            fault::FailNth(k);
            failing_new::Enable();
            HGLOBAL h = LoadPakEntry(path.c_str(), entry);
            failing_new::Disable();
            const bool triggered = fault::Triggered();
            fault::FailNth(0);
            ASSERT_EQ(CFile::OpenCount(), 0) << k;
            ASSERT_EQ(GlobalBlockCount(), m_blocks + (h != NULL ? 1 : 0)) << k;
            if (!triggered) {
                ASSERT_NE(h, nullptr);
                EXPECT_EQ(TakeBlock(h), Body(img));
                break;
            }
            ++failures;
            if (h != NULL) {
                EXPECT_EQ(entry, 2)
                    << "only the DEFLATE decoder's memory may fail quietly, k " << k;
                EXPECT_EQ(TakeBlock(h), Bytes(img.size() - 14, 0)) << k;
            }
        }
        // At least: the CFile object, the decoding block, the packed
        // buffer, the result block and its lock.
        EXPECT_GE(failures, 5);
    }
}

// A cut or damaged entry yields what its decoder produced, then zeros: the
// reader must neither clear the decoded prefix nor leave in the tail what
// its working storage held from an earlier entry. Each case follows a full
// entry of 0xA5 bytes, and its expected bytes come from a reference decoder
// (a plain byte-wise LZ decoder, zlib's own inflate, a copy for stored data).
TEST_F(PakReader, CutOrDamagedEntryYieldsTheDecodedPrefixThenZerosForEveryMethod) {
    const Bytes img = Image(4000, 7);
    const DWORD size = static_cast<DWORD>(img.size());

    const Bytes lz = PakLzEncode(img);
    Bytes lzCut(lz.begin(), lz.begin() + lz.size() / 2);
    // The first half encoded, then a control byte that is not a token, then
    // more data that must not be decoded.
    Bytes lzBadControl = PakLzEncode(Bytes(img.begin(), img.begin() + 2000));
    lzBadControl.insert(lzBadControl.end(), {lzBadControl[0], 0x05, 1, 2, 3, 4, 5, 6, 7, 8});

    const Bytes deflated = RawDeflate(img);
    Bytes deflateCut(deflated.begin(), deflated.begin() + deflated.size() / 2);
    // A stored block (not final) of 1000 image bytes, then a block of the
    // reserved type 3.
    Bytes deflateBadBlock = {0x00, 0xE8, 0x03, 0x17, 0xFC}; // BTYPE 00; LEN 1000; NLEN
    deflateBadBlock.insert(deflateBadBlock.end(), img.begin(), img.begin() + 1000);
    deflateBadBlock.push_back(0x07); // BFINAL 1, BTYPE 11

    auto zlibInflate = [&](const Bytes& packed) {
        Bytes out(size, 0);
        z_stream zs{};
        inflateInit2(&zs, -15);
        zs.next_in = const_cast<Bytef*>(packed.data());
        zs.avail_in = static_cast<uInt>(packed.size());
        zs.next_out = out.data();
        zs.avail_out = size;
        inflate(&zs, Z_NO_FLUSH);
        inflateEnd(&zs);
        return std::make_pair(out, static_cast<size_t>(zs.total_out));
    };
    auto lzReference = [&](const Bytes& packed) {
        Bytes out(size, 0);
        const size_t produced = RefLzDecode(packed, out).produced;
        return std::make_pair(out, produced);
    };
    Bytes storedOut(size, 0);
    std::copy(img.begin(), img.begin() + 1500, storedOut.begin());

    struct Case {
        const char* what;
        FixtureEntry entry;
        std::pair<Bytes, size_t> reference; // decoded block, bytes produced
    } cases[] = {
        {"stored, packed data shorter than the image",
         {Bytes(img.begin(), img.begin() + 1500), size, 0},
         {storedOut, 1500}},
        {"LZ (method 2) cut in half", {lzCut, size, 2}, lzReference(lzCut)},
        {"LZ (method 3) stopped by a control byte that is not a token",
         {lzBadControl, size, 3},
         lzReference(lzBadControl)},
        {"DEFLATE cut in half", {deflateCut, size, 4}, zlibInflate(deflateCut)},
        {"DEFLATE stopped by a reserved block type",
         {deflateBadBlock, size, 4},
         zlibInflate(deflateBadBlock)},
    };
    const Bytes filler(size, 0xA5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t produced = c.reference.second;
        // The case has both parts: a decoded prefix past the file header and a tail.
        ASSERT_GT(produced, 14u + 100u);
        ASSERT_LT(produced, size - 100u);
        const std::string path = Write(BuildArchive({{filler, size, 0}, c.entry}));
        EXPECT_EQ(Load(path, 0), Body(filler));
        const Bytes got = Load(path, 1);
        ASSERT_EQ(got.size(), size - 14u);
        EXPECT_EQ(got, Body(c.reference.first));
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + (produced - 14), img.begin() + 14))
            << "the decoded prefix is the image's";
    }
}

// A directory value or an entry header cut short by the end of the file
// fails the entry, even where the bytes that were never read, taken as
// zeros, would make a loadable entry: only the short read can refuse these.
// The archive tools' own reader must report the same entries.
TEST_F(PakReader, ShortReadOfDirectoryValueOrHeaderFailsWhereZerosWouldLoad) {
    const Bytes img = Image(40, 3);
    const DWORD size = static_cast<DWORD>(img.size());
    const Bytes good = BuildArchive({{img, size, 0}}); // V(0) = 8

    // Entry n's directory value is the last 2 bytes of the file: 08 00, which
    // zero-padded is entry 0's value.
    Bytes cutDirectory = good;
    cutDirectory.resize(4 + (cutDirectory.size() - 4 + 3) / 4 * 4, 0x00);
    const WORD cutEntry = static_cast<WORD>((cutDirectory.size() - 4) / 4);
    cutDirectory.insert(cutDirectory.end(), {0x08, 0x00});

    // Entry 1's header holds only its two sizes (packed 0, unpacked 100):
    // zero-padded, it would be a stored entry of 86 zero bytes with no extra bytes.
    Bytes cutHeader = BuildArchive({{img, size, 0}, {img, size, 0}});
    cutHeader.resize(4 + 4 + 4 + 4 + 12 + img.size()); // drop entry 1
    PutLe32(cutHeader, 8, static_cast<uint32_t>(cutHeader.size()));
    cutHeader.insert(cutHeader.end(), {0xDE, 0xAD, 0xBE, 0xEF, // the 4 unread bytes
                                       0, 0, 0, 0,             // dwPackedSize 0
                                       100, 0, 0, 0});         // dwUnpackedSize 100

    struct Case {
        const char* what;
        Bytes archive;
        WORD entry;
    } cases[] = {
        {"directory value cut to 2 bytes", cutDirectory, cutEntry},
        {"entry header cut to 8 bytes", cutHeader, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(c.archive);
        EXPECT_EQ(LoadPakEntry(path.c_str(), c.entry), nullptr);
        EXPECT_EQ(CFile::OpenCount(), 0);
        EXPECT_EQ(GlobalBlockCount(), m_blocks);
        // Entry 0 of the same file loads: the file itself is sound.
        EXPECT_EQ(Load(path, 0), Body(img));
        // The archive tools' reader sees the same entry as cut short.
        CPakDirectory inspect;
        std::string error;
        ASSERT_TRUE(inspect.Open(path.c_str(), &error)) << error;
        EXPECT_NE(inspect.ReadEntry(c.entry).problem, "");
        EXPECT_EQ(inspect.ReadEntry(0).problem, "");
    }
}

TEST_F(PakReader, AFailingEntryIsExplainedByTheStepThatFails) {
    const Bytes img = Image(30, 4); // 44 bytes, stored
    const Bytes whole = BuildArchive(
        {{img, static_cast<uint32_t>(img.size()), 0}, {img, static_cast<uint32_t>(img.size()), 0}});
    // 4 + 8 bytes before entry 0 (12 to 71); entry 1's header at 76 to 87,
    // its data at 88 to 131.
    const struct {
        const char* what;
        size_t keep; // bytes of the archive kept
        WORD entry;
        const char* problem;
    } cases[] = {
        {"past the directory", whole.size(), 40,
         "cut at byte 132, before entry 40's place in the directory (bytes 164 to 167)"},
        {"header cut", 80, 1, "cut at byte 80 of entry 1 (its header needs bytes 76 to 87)"},
        {"data cut", 100, 1, "cut at byte 100 of entry 1 (its data needs bytes 88 to 131)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(Bytes(whole.begin(), whole.begin() + c.keep));
        EXPECT_EQ(LoadPakEntry(path.c_str(), c.entry), nullptr);
        EXPECT_EQ(c.problem, PakEntryProblem(path.c_str(), c.entry));
    }
    Bytes tiny = BuildArchive({{Bytes(4, 0), 4, 0}});
    EXPECT_EQ("entry 0 declares 4 decoded bytes, which no picture has",
              PakEntryProblem(Write(tiny).c_str(), 0));
    EXPECT_EQ("not found", PakEntryProblem((m_dir / "NOPE.PAK").c_str(), 0));
}
