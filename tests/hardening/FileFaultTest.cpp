// File faults: a picture saved to a full device or into a directory that
// does not exist, a pak file cut short at every possible length, and a
// FIFO or a device in the place of a data file.
#include "image/Newdib.h"
#include "pak/PakEntryHeader.h"
#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "platform/File.h"
#include "platform/GlobalMemory.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TestFiles.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<BYTE>;

Bytes BlockBytes(HGLOBAL h) {
    Bytes out(GlobalSize(h));
    std::memcpy(out.data(), GlobalLock(h), out.size());
    GlobalUnlock(h);
    return out;
}

// A 4-bit picture of w x h pixels as a BMP file image.
Bytes PictureFile(int w, int h, BYTE shade) {
    TempDir tmp;
    CNewDib dib;
    EXPECT_TRUE(dib.Create(w, h, 1, 4, DIB_RGB_COLORS));
    std::memset(dib.GetBits(), shade, size_t(((w * 4 + 31) / 32) * 4 * h));
    EXPECT_TRUE(dib.SaveBMP((tmp / "p.bmp").c_str()));
    const std::string s = ReadFileBytes(tmp / "p.bmp");
    return Bytes(s.begin(), s.end());
}

TEST(SaveBmpFaults, AFullDeviceOrAMissingDirectoryGiveFalseAndRaiseNothing) {
    CNewDib dib;
    ASSERT_TRUE(dib.Create(64, 64, 1, 8, DIB_RGB_COLORS)); // > 4 KiB: more than one write
    TempDir dir;
    const std::string missing = dir / "NO/SUCH/DIR/A.BMP";
    BOOL ok = TRUE;
    EXPECT_NO_THROW(ok = dib.SaveBMP(missing.c_str()));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(FileExists(missing));
    EXPECT_FALSE(FileExists(dir / "NO"));
    EXPECT_EQ(0, CFile::OpenCount());

    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full on this system";
    ok = TRUE;
    EXPECT_NO_THROW(ok = dib.SaveBMP("/dev/full"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(0, CFile::OpenCount());
}

// Every length of a four-entry archive (stored, LZ, LZ under its second
// method number, DEFLATE): an entry whose directory value, header and packed
// data all lie within what is left reads exactly as from the whole file;
// any other gives NULL. Nothing stays open or allocated.
TEST(TruncatedPak, EveryLengthGivesTheWholeEntryOrNull) {
    const BYTE methods[] = {kPakStored, kPakLz, kPakLzAlt, kPakDeflate};
    CPakWriter writer;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(writer.AddEntry(PictureFile(9 + i, 5, BYTE(0x12 * (i + 1))), methods[i]));
    Bytes archive;
    ASSERT_TRUE(writer.Build(&archive));

    TempDir dir;
    const std::string path = dir / "SCREEN.PAK";
    WriteFileBytes(path, archive);
    std::vector<Bytes> whole;
    std::vector<size_t> needed; // bytes of the file each entry needs
    for (WORD n = 0; n < 4; ++n) {
        HGLOBAL h = LoadPakEntry(path.c_str(), n);
        ASSERT_NE(nullptr, h);
        whole.push_back(BlockBytes(h));
        GlobalFree(h);
        const DWORD v = PakReadLe32(&archive[4 + 4 * n]);
        const PakEntryHeader header = PakParseEntryHeader(&archive[v + 4]);
        needed.push_back(v + 16 + header.wExtraSize + header.dwPackedSize);
    }
    ASSERT_EQ(archive.size(), needed.back()) << "the last entry ends the file";

    const long nBlocks = GlobalBlockCount();
    for (size_t length = 0; length < archive.size(); ++length) {
        WriteFileBytes(path, Bytes(archive.begin(), archive.begin() + length));
        for (WORD n = 0; n < 4; ++n) {
            SCOPED_TRACE("length " + std::to_string(length) + ", entry " + std::to_string(n));
            HGLOBAL h = LoadPakEntry(path.c_str(), n);
            ASSERT_EQ(0, CFile::OpenCount());
            if (needed[n] > length) {
                ASSERT_EQ(nullptr, h);
            } else {
                ASSERT_NE(nullptr, h);
                ASSERT_EQ(whole[n], BlockBytes(h));
                GlobalFree(h);
            }
            ASSERT_EQ(nBlocks, GlobalBlockCount());
        }
    }
}

// A link to /dev/zero in the place of the configuration, the pak file or a
// picture would have the readers read for ever (its length reads as 0), and
// a FIFO would block the open until someone writes to it: reading refuses
// both at once, with the failure each reader documents.
TEST(SpecialFiles, AFifoOrADeviceInADataFilesPlaceIsRefusedAtOnce) {
    if (::access("/dev/zero", R_OK) != 0)
        GTEST_SKIP() << "no /dev/zero on this system";
    TempDir dir;
    std::filesystem::create_directories(dir / "FILES");
    std::filesystem::create_symlink("/dev/zero", dir / "FILES/BRINO.INI");
    std::filesystem::create_symlink("/dev/zero", dir / "SCREEN.PAK");
    std::filesystem::create_symlink("/dev/zero", dir / "A.BMP");
    // The configuration's readers would read for ever: run through
    // brino-check under a time limit, so that a regression fails rather
    // than hangs (status 124 from timeout).
    ProcessResult r =
        RunProcess("timeout 60 " + std::string(BRINO_CHECK_EXE) + " " + ShellQuote(dir.path()));
    EXPECT_EQ(2, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("cannot read")) << r.err;
    CFile zero;
    EXPECT_FALSE(zero.Open((dir / "FILES/BRINO.INI").c_str(), CFile::modeRead));
    EXPECT_EQ(nullptr, LoadPakEntry((dir / "SCREEN.PAK").c_str(), 0));
    CNewDib dib;
    EXPECT_FALSE(dib.LoadBMP((dir / "A.BMP").c_str(), DIB_RGB_COLORS));

    // A writer holds the FIFO open, so that a reader that does not refuse
    // it fails this test instead of waiting for ever.
    const std::string fifo = dir / "FIFO.INI";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    CFile file;
    EXPECT_FALSE(file.Open(fifo.c_str(), CFile::modeRead));
    ::close(writer);
    EXPECT_EQ(0, CFile::OpenCount());
}

} // namespace
