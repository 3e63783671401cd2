/*
 * Exercises CFile on real files: counts returned by reads, errors, truncation and the range of
 * seeks. Failures come in two forms: the opening constructor, Write and Seek throw CFileException,
 * while Open returns false and fills in an exception object if given one. OpenCount is shared by
 * the whole process, so its checks rely on no other CFile being open.
 */
#include "platform/File.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

TEST(File, ReadReturnsCountAndZeroAtEnd) {
    TempDir dir;
    WriteFileBytes(dir / "a.bin", std::string("hello"));
    CFile f((dir / "a.bin").c_str(), CFile::modeRead | CFile::typeBinary);
    EXPECT_EQ(CFile::OpenCount(), 1);
    char buf[16];
    EXPECT_EQ(f.Read(buf, 3), 3u);
    // Three of the five bytes are gone, so a request for 16 gives the remaining 2.
    EXPECT_EQ(f.Read(buf, 16), 2u);
    EXPECT_EQ(f.Read(buf, 16), 0u);
    EXPECT_EQ(f.GetLength(), 5u);
    f.Close();
    EXPECT_EQ(CFile::OpenCount(), 0);
}

TEST(File, OpeningConstructorThrowsAndOpenReturnsFalse) {
    TempDir dir;
    std::string missing = dir / "missing.bin";
    try {
        CFile f(missing.c_str(), CFile::modeRead);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
    CFile g;
    CFileException err;
    EXPECT_FALSE(g.Open(missing.c_str(), CFile::modeRead, &err));
    EXPECT_EQ(err.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(FileExists(missing)); // reading never creates
    // A directory is not a file.
    EXPECT_FALSE(g.Open(dir.path().c_str(), CFile::modeRead));
    EXPECT_EQ(CFile::OpenCount(), 0);
}

TEST(File, CreateTruncatesAndWriteToFullDeviceThrows) {
    TempDir dir;
    std::string p = dir / "out.bin";
    WriteFileBytes(p, std::string("old content"));
    {
        // The enclosing block ends before the read-back, so the destructor has closed the file by
        // then.
        CFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("new", 3);
    }
    EXPECT_EQ(ReadFileBytes(p), "new");
    CFile full;
    // On Linux this device fails writes for lack of space; where it cannot be opened, the check is
    // skipped.
    if (full.Open("/dev/full", CFile::modeWrite)) {
        char block[4096] = {};
        EXPECT_THROW(full.Write(block, sizeof block), CFileException);
    }
}

TEST(File, SeeksOutsideSigned32BitPositionsFail) {
    TempDir dir;
    WriteFileBytes(dir / "s.bin", std::string(100, 'x'));
    CFile f((dir / "s.bin").c_str(), CFile::modeRead);
    EXPECT_EQ(f.Seek(10, CFile::begin), 10);
    EXPECT_EQ(f.Seek(5, CFile::current), 15);
    EXPECT_EQ(f.Seek(0x7FFFFFFF, CFile::begin), 0x7FFFFFFF); // past the end is allowed
    EXPECT_THROW(f.Seek(0x80000000LL, CFile::begin), CFileException);
    f.Seek(0x7FFFFFF0, CFile::begin);
    // 0x7FFFFFF0 + 0x10 is 0x80000000, one past the largest signed 32-bit position.
    EXPECT_THROW(f.Seek(0x10, CFile::current), CFileException);
    EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
    EXPECT_EQ(f.Seek(-4, CFile::end), 96);
}
