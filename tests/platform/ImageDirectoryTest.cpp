// A disc image as the current directory: the file layer (CFile, _chdir, the
// file's kind, stat) reads the image's files in place, as it reads a data
// directory's, and nothing reaches past the image.
#include "platform/ImageDirectory.h"
#include "platform/CurrentDirectory.h"
#include "platform/DiscCache.h"
#include "platform/DosPath.h"
#include "platform/File.h"
#include "platform/FileKind.h"

#include "tests/support/DiscImages.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Packs a small tree into an image, makes a host folder with a decoy the current directory, then
// enters the image. Each test therefore begins inside the image's GAME folder, with wrong data
// waiting for any path that slips through to the host.
class ImageDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_XORRISO();
        WriteFileBytes(dir / "src/GAME/FILES/BRINO.INI", "[Brino]\r\nline two\r\n");
        WriteFileBytes(dir / "src/GAME/FILES/BIG.PAK", big);
        WriteExecutable(dir / "src/GAME/SETUP/RUN.SH", "#!/bin/sh\n");
        WriteFileBytes(dir / "src/GAME/SETUP/SETUP.EXE", "MZ\x90\x00");
        WriteFileBytes(dir / "src/GAME/SETUP/README.TXT", "plain");
        // The link is stored as a Rock Ridge entry and serves the refusal test below.
        ASSERT_EQ(::symlink("/etc/passwd", (dir / "src/GAME/FILES/OUT").c_str()), 0);
        ASSERT_TRUE(MakeIso(dir / "src", image, "-R -J -V IN_PLACE"));
        // The host's current directory holds a decoy of the same name.
        WriteFileBytes(dir / "host/FILES/BRINO.INI", "decoy");
        std::error_code ec;
        old = fs::current_path(ec);
        // Done before entering the image, so the host's own current directory is the decoy's for
        // the whole test.
        fs::current_path(dir / "host");
        std::string error;
        ASSERT_TRUE(EnterImageInPlace(image, &error)) << error;
    }
    void TearDown() override {
        // The image is left first and the old directory restored next, both before the dir member
        // is destroyed.
        LeaveImageDirectory();
        std::error_code ec;
        fs::current_path(old, ec);
    }

    static std::string ReadAll(const char* path) {
        // The file is local, so it is closed on return and OpenCount falls back.
        CFile file(path, CFile::modeRead);
        std::string bytes(file.GetLength(), '\0');
        EXPECT_EQ(file.Read(&bytes[0], static_cast<UINT>(bytes.size())), bytes.size());
        return bytes;
    }

    TempDir dir;
    const std::string image = dir / "disc.iso";
    // 6,267 bytes: three full sectors and 123 bytes of a fourth, so reads meet both sector
    // boundaries and a partly filled last sector. Like image, it is set before SetUp runs.
    const std::string big = SectorPattern(3 * 2048 + 123, 13);
    fs::path old;
};

TEST_F(ImageDirectoryTest, RelativePathsOpenTheImagesFilesInItsDataFolder) {
    // The folder holding FILES\BRINO.INI is current; names ignore case, as
    // on a directory; the decoy on the host is never read.
    EXPECT_EQ(ReadAll("FILES\\BRINO.INI"), "[Brino]\r\nline two\r\n");
    EXPECT_EQ(ReadAll("files\\brino.ini"), "[Brino]\r\nline two\r\n");
    // A resolved path is the image file's own path followed by the path inside it, with names
    // spelled as stored rather than as asked for.
    EXPECT_EQ(ResolveDosPath("files\\brino.ini"),
              fs::absolute(image).string() + "/GAME/FILES/BRINO.INI");
    EXPECT_EQ(CurrentDirectoryPath(), fs::absolute(image).string() + "/GAME");
    EXPECT_EQ(CFile::OpenCount(), 0);
}

TEST_F(ImageDirectoryTest, ReadsAndSeeksGiveTheFilesBytes) {
    CFile file("FILES\\BIG.PAK", CFile::modeRead);
    EXPECT_EQ(file.GetLength(), big.size());
    // A byte at a time (the configuration's reader), across a sector's end.
    file.Seek(2040, CFile::begin);
    std::string bytes;
    char c;
    // Starting at 2040, the 20 bytes are 8 from the first sector and 12 from the second. The size
    // is tested before the read, so no 21st byte is consumed and the position ends at 2060.
    while (bytes.size() < 20 && file.Read(&c, 1) == 1)
        bytes += c;
    EXPECT_EQ(bytes, big.substr(2040, 20));
    EXPECT_EQ(file.GetPosition(), 2060);
    // A long read from an odd place, then past the end.
    std::string rest(big.size(), '\0');
    // Lands at 6267 - 5000 = 1267, inside the first sector. The read asks for all 6,267 bytes and
    // must return just the 5,000 that are left.
    file.Seek(-5000, CFile::end);
    EXPECT_EQ(file.Read(&rest[0], static_cast<UINT>(rest.size())), 5000u);
    EXPECT_EQ(rest.substr(0, 5000), big.substr(big.size() - 5000));
    EXPECT_EQ(file.Read(&c, 1), 0u);
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
    EXPECT_THROW(file.Write("x", 1), CFileException);
    EXPECT_EQ(CFile::OpenCount(), 1);
}

TEST_F(ImageDirectoryTest, SeveralThreadsReadAtOnce) {
    // Sized before the threads start and never resized, so each thread can write its own slot
    // without a lock. The index is captured by value because the loop goes on changing it.
    std::vector<std::string> got(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < got.size(); ++t)
        threads.emplace_back([&got, t] {
            for (int round = 0; round < 20; ++round) {
                // Every round opens its own CFile, so the threads share no file position, only the
                // image underneath.
                CFile file("FILES\\BIG.PAK", CFile::modeRead);
                std::string bytes(file.GetLength(), '\0');
                // Uneven pieces, so the threads ask for different sectors.
                size_t done = 0;
                while (done < bytes.size()) {
                    // The four threads read in pieces of 700, 1000, 1300 and 1600 bytes, the last
                    // piece cut to what remains.
                    const UINT n =
                        static_cast<UINT>(std::min<size_t>(bytes.size() - done, 700 + 300 * t));
                    done += file.Read(&bytes[done], n);
                }
                got[t] = bytes;
            }
        });
    // All threads must finish before their results are read below.
    for (std::thread& th : threads)
        th.join();
    for (const std::string& bytes : got)
        EXPECT_EQ(bytes, big);
}

// What cannot be opened, and why: the same errors a read-only directory gives.
TEST_F(ImageDirectoryTest, RefusalsMatchADirectorysErrors) {
    struct Case {
        const char* path;
        UINT flags;
        // The errno value expected in m_lOsError. Opening for writing gives EROFS both for a file
        // that exists and for a new one.
        int error;
    } cases[] = {
        {"FILES\\NONE.PAK", CFile::modeRead, ENOENT},
        {"FILES", CFile::modeRead, EISDIR},
        {"FILES\\OUT", CFile::modeRead, ENOENT},       // a link: not followed
        {"..\\..\\disc.iso", CFile::modeRead, ENOENT}, // nothing above the root
        {"FILES\\BRINO.INI", CFile::modeWrite, EROFS},
        {"FILES\\NEW.TXT", CFile::modeCreate | CFile::modeWrite, EROFS},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path, c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_lOsError, c.error) << c.path;
    }
    // The refused create must not have fallen through to the host's current directory, which has a
    // FILES folder too.
    EXPECT_FALSE(FileExists(dir / "host/FILES/NEW.TXT"));
}

TEST_F(ImageDirectoryTest, DirectoryChangesStayInTheImageUntilAHostDirectory) {
    ASSERT_EQ(_chdir("setup"), 0);
    EXPECT_EQ(ReadAll("README.TXT"), "plain");
    EXPECT_EQ(_chdir("README.TXT"), -1);
    EXPECT_EQ(errno, ENOTDIR);
    // From GAME/SETUP two steps up reach the image's root, so the third would leave it and the
    // change fails.
    EXPECT_EQ(_chdir("..\\..\\.."), -1);
    // Taken after the two failed changes, so reading README.TXT on return also shows that they
    // left the directory as it was.
    const std::string inSetup = CurrentDirectoryPath();
    // A host directory leaves the image; returning enters it again.
    ASSERT_EQ(_chdir((dir / "host").c_str()), 0);
    EXPECT_FALSE(InImageDirectory());
    // The same relative name now gives the decoy, since the host's directory is current again.
    EXPECT_EQ(ReadAll("FILES\\BRINO.INI"), "decoy");
    ASSERT_EQ(ReturnToDirectory(inSetup), 0);
    EXPECT_EQ(ReadAll("README.TXT"), "plain");
}

TEST_F(ImageDirectoryTest, FilesAreJudgedAndStattedFromTheImage) {
    struct Case {
        const char* path;
        FileKind kind;
    } cases[] = {
        {"SETUP\\RUN.SH", FileKind::kNativeProgram},
        {"SETUP\\SETUP.EXE", FileKind::kWindowsProgram},
        {"SETUP\\README.TXT", FileKind::kDocument},
        {"SETUP", FileKind::kDirectory},
        {"SETUP\\NONE", FileKind::kMissing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeFile(ResolveDosPath(c.path)), c.kind) << c.path;
    // Size and type must come from the image's entry: the resolved path runs through the image
    // file, which the host sees as a plain file and not a directory.
    struct stat st;
    ASSERT_EQ(StatDataPath(ResolveDosPath("FILES\\BIG.PAK"), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(static_cast<size_t>(st.st_size), big.size());
    // RUN.SH was written as an executable and README.TXT was not, and the image must keep that
    // difference. Write access is refused.
    EXPECT_EQ(AccessDataPath(ResolveDosPath("SETUP\\RUN.SH"), X_OK), 0);
    EXPECT_NE(AccessDataPath(ResolveDosPath("SETUP\\README.TXT"), X_OK), 0);
    EXPECT_NE(AccessDataPath(ResolveDosPath("SETUP\\README.TXT"), W_OK), 0);
}

TEST_F(ImageDirectoryTest, ReadingInPlaceWritesNothing) {
    // Nothing creates this folder beforehand, so its existence after the read would show that
    // something was unpacked there.
    const std::string cache = dir / "cache";
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::string error;
    // SetUp entered the image before the variable was set, so it is entered again with the cache
    // path in force.
    ASSERT_TRUE(EnterImageInPlace(image, &error)) << error;
    ReadAll("FILES\\BIG.PAK");
    EXPECT_FALSE(fs::exists(cache));
    ASSERT_NE(CurrentDisc(), nullptr);
    EXPECT_EQ(CurrentDisc()->where, DiscFolder::kInImage);
    EXPECT_EQ(CurrentDisc()->label, "IN_PLACE");
    ::unsetenv("XDG_CACHE_HOME");
}

} // namespace
