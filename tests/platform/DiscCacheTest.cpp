// The disc cache: an image unpacked once, reused, forgotten; nothing
// written outside its folder, nothing half-made trusted after a failure.
#include "platform/DiscCache.h"

#include "tests/support/DiscImages.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DiscCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_XORRISO();
        WriteFileBytes(dir / "src/FILES/BRINO.INI", "[Brino]\n");
        // Larger than the 50000-byte limit that the failure test sets, so that unpack stops inside
        // this file.
        WriteFileBytes(dir / "src/PROG/DATA.TXT", std::string(100000, 'd'));
        WriteExecutable(dir / "src/PROG/RUN.SH", "#!/bin/sh\n");
        ASSERT_EQ(::symlink("/etc/passwd", (dir / "src/OUT").c_str()), 0);
        // Rock Ridge (-R) carries the execute permission and the link into the image; -V gives the
        // label checked later.
        ASSERT_TRUE(MakeIso(dir / "src", image, "-R -J -V GAME_DISC"));
    }

    // The names in the cache folder, sorted.
    std::vector<std::string> CacheNames() {
        std::vector<std::string> names;
        std::error_code ec;
        // With an error code, a missing folder gives an empty list instead of an exception; a
        // failed unpack may leave no cache folder at all.
        for (const auto& e : fs::directory_iterator(cache, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    const std::string image = dir / "disc.iso";
    const std::string cache = dir / "cache";
};

TEST_F(DiscCacheTest, AnImageIsUnpackedOnceReusedAndForgotten) {
    DiscFolder folder;
    std::string error;
    ASSERT_TRUE(PrepareDiscFolder(image, cache, nullptr, &folder, &error)) << error;
    EXPECT_FALSE(folder.bReused);
    EXPECT_EQ(folder.label, "GAME_DISC");
    EXPECT_EQ(folder.dataDir, folder.discDir);
    EXPECT_EQ(fs::path(folder.discDir).parent_path(), fs::path(cache));
    EXPECT_EQ(ReadFileBytes(folder.discDir + "/FILES/BRINO.INI"), "[Brino]\n");
    EXPECT_EQ(ReadFileBytes(folder.discDir + "/PROG/DATA.TXT").size(), 100000u);
    // Read-only; programs keep their execute permission; links are not made.
    const fs::perms data = fs::status(folder.discDir + "/PROG/DATA.TXT").permissions();
    // The mode bits are looked at rather than a write tried, since root could write regardless.
    EXPECT_EQ(data & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(data & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(fs::status(folder.discDir + "/PROG/RUN.SH").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    // symlink_status looks at the link itself; plain exists would follow it to its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.discDir + "/OUT")));
    EXPECT_EQ(CacheNames().size(), 1u);

    DiscFolder again;
    ASSERT_TRUE(PrepareDiscFolder(image, cache, nullptr, &again, &error)) << error;
    EXPECT_TRUE(again.bReused);
    EXPECT_EQ(again.discDir, folder.discDir);

    bool bRemoved = false;
    ASSERT_TRUE(ForgetDiscFolder(image, cache, &bRemoved, &error)) << error;
    EXPECT_TRUE(bRemoved);
    EXPECT_TRUE(CacheNames().empty());
    // Forgetting what is not there succeeds. bRemoved is still true from the first call, so this
    // one has to set it to false.
    ASSERT_TRUE(ForgetDiscFolder(image, cache, &bRemoved, &error)) << error;
    EXPECT_FALSE(bRemoved);
}

TEST_F(DiscCacheTest, TheFolderHoldingTheConfigurationIsTheDataDirectory) {
    // The configuration lies one level down, in GAME, so dataDir must differ from discDir; OTHER
    // is there to be passed over.
    WriteFileBytes(dir / "inner/GAME/FILES/BRINO.INI", "[Brino]\n");
    WriteFileBytes(dir / "inner/OTHER/README.TXT", "x");
    ASSERT_TRUE(MakeIso(dir / "inner", dir / "inner.iso", "-J"));
    DiscFolder folder;
    std::string error;
    ASSERT_TRUE(PrepareDiscFolder(dir / "inner.iso", cache, nullptr, &folder, &error)) << error;
    EXPECT_EQ(folder.dataDir, folder.discDir + "/GAME");
}

// A write that fails part-way (the disk full; here the process's file size
// limit) leaves nothing a later run would take, and says so.
TEST_F(DiscCacheTest, AFailedUnpackLeavesNothingBehind) {
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Just the soft limit drops; the hard one is kept, so the process may raise the limit again
    // afterwards.
    struct rlimit small = old;
    small.rlim_cur = 50000;
    // By default SIGXFSZ ends the process; ignored, the write fails with an error the unpack can
    // report.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    DiscFolder folder;
    std::string error;
    // Checked after the limit and handler are back, so that a failing check cannot leave them
    // changed for later tests.
    const bool ok = PrepareDiscFolder(image, cache, nullptr, &folder, &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("disk full"), std::string::npos) << error;
    EXPECT_TRUE(CacheNames().empty());

    // A work folder a stopped run left (its process long gone) is not taken
    // for the disc, and goes with the next unpack.
    ASSERT_TRUE(PrepareDiscFolder(image, cache, nullptr, &folder, &error)) << error;
    const std::string name = fs::path(folder.discDir).filename().string();
    // Renaming takes the finished folder away, so nothing is left to reuse. 999999999 is above any
    // process number Linux hands out, so its owner cannot be running.
    fs::rename(folder.discDir, cache + "/" + name + ".partial-999999999");
    ASSERT_TRUE(PrepareDiscFolder(image, cache, nullptr, &folder, &error)) << error;
    EXPECT_FALSE(folder.bReused);
    EXPECT_EQ(CacheNames(), std::vector<std::string>{name});
}

TEST_F(DiscCacheTest, AnUnreadableImageNamesItself) {
    // 40 sectors of 2048 bytes reach past sector 16, where ISO 9660 volume descriptors start, so
    // it is the content that fails and not the length.
    WriteFileBytes(dir / "bad.iso", std::string(40 * 2048, 'x'));
    DiscFolder folder;
    std::string error;
    EXPECT_FALSE(PrepareDiscFolder(dir / "bad.iso", cache, nullptr, &folder, &error));
    EXPECT_EQ(error.find("cannot read the disc image " + dir / "bad.iso" + ": "), 0u) << error;
    // The image is refused before the cache folder is made.
    EXPECT_FALSE(fs::exists(cache));
}

} // namespace
