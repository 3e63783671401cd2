// DiscImage over images xorriso makes: names of each kind found as DOS
// paths, contents read back whole, and damaged or hostile images refused.
#include "platform/DiscImage.h"

#include "tests/support/DiscImages.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Each test starts from the same small tree under src and may add names to it before calling
// MakeIso. The helpers record failures with EXPECT, which does not end the test, so callers must
// still check what they get back.
class DiscImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_XORRISO();
        WriteFileBytes(dir / "src/FILES/BRINO.INI", "[Brino]\n");
        // Larger than one read of the reader's, not a whole number of sectors.
        WriteFileBytes(dir / "src/FILES/SUB/DATA.BIN", SectorPattern(100000 + 17, 7));
        WriteFileBytes(dir / "src/README", "no extension");
    }

    // A failed open is recorded with its error text, but the null pointer is still returned.
    // Callers ASSERT on it before using the disc.
    std::unique_ptr<DiscImage> Open(const std::string& image) {
        std::string error;
        std::unique_ptr<DiscImage> disc = DiscImage::Open(image, &error);
        EXPECT_TRUE(disc) << error;
        return disc;
    }

    // A missing path gives a marker text holding the path, so the caller's comparison fails and
    // prints the name that was not found.
    std::string Read(const DiscImage& disc, const std::string& path) {
        const DiscImage::Entry* e = disc.Find(path);
        if (e == nullptr)
            return "<missing " + path + ">";
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(disc.ReadAll(*e, &bytes, &error)) << error;
        return std::string(bytes.begin(), bytes.end());
    }

    TempDir dir;
};

// Each kind of name, and each way of storing sectors, gives the same tree.
TEST_F(DiscImageTest, NamesAndSectorFormatsGiveTheSameFiles) {
    // Has spaces, accents and a long stem. ISO 9660 level 1 cannot hold such a name, so that case
    // has a null extraName and skips the lookup.
    WriteFileBytes(dir / "src/FILES/Éléphant à longue queue.txt", "accents");
    struct Case {
        const char* what;
        const char* options;
        int sectorSize; // 0: the ISO itself
        // Spelled with other separators or another case of the extension than on disk, so the
        // lookup has to fold both.
        const char* extraName;
    } cases[] = {
        {"ISO 9660 level 1", "-iso-level 1 --norock", 0, nullptr},
        {"Joliet", "-J --norock", 0, "files\\Éléphant à longue queue.TXT"},
        {"Rock Ridge", "-R", 0, "files/Éléphant à longue queue.txt"},
        {"BIN/CUE 2048", "-J", 2048, "FILES\\Éléphant à longue queue.txt"},
        {"BIN/CUE 2352", "-R -J", 2352, "FILES\\Éléphant à longue queue.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string iso = dir / "disc.iso";
        ASSERT_TRUE(MakeIso(dir / "src", iso, std::string(c.options) + " -V MYDISC"));
        std::string image = iso;
        // The cue sheet is what gets opened here; the reader has to reach the BIN through it.
        if (c.sectorSize != 0) {
            ASSERT_TRUE(MakeBinCue(iso, dir / "Disc.bin", dir / "disc.cue", c.sectorSize));
            image = dir / "disc.cue";
        }
        std::unique_ptr<DiscImage> disc = Open(image);
        ASSERT_TRUE(disc);
        EXPECT_EQ(disc->VolumeLabel(), "MYDISC");
        EXPECT_EQ(Read(*disc, "FILES\\BRINO.INI"), "[Brino]\n");
        // 100,017 bytes is 48 full sectors of 2048 and 1,713 bytes more, so padding after the end
        // would show. Comparing inside EXPECT_TRUE keeps a mismatch from printing both strings.
        EXPECT_TRUE(Read(*disc, "files\\sub\\data.bin") == SectorPattern(100000 + 17, 7));
        EXPECT_EQ(Read(*disc, "./README"), "no extension");
        const DiscImage::Entry* readme = disc->Find("README");
        ASSERT_NE(readme, nullptr);
        // ISO 9660 file identifiers carry a version suffix such as ";1", which must not reach the
        // entry's name.
        EXPECT_EQ(readme->name.find(';'), std::string::npos);
        if (c.extraName != nullptr) {
            EXPECT_EQ(Read(*disc, c.extraName), "accents");
        }
        // Refused although removing the ".." would leave README, which exists. A leading "./" is
        // accepted above.
        EXPECT_EQ(disc->Find("FILES\\..\\README"), nullptr);
        EXPECT_EQ(disc->Find("NOTHERE"), nullptr);
        // Parents come before their children.
        const auto& entries = disc->Entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string& p = entries[i].path;
            const size_t slash = p.rfind('/');
            if (slash == std::string::npos)
                continue;
            // For "FILES/SUB/DATA.BIN" this looks up "FILES/SUB". Find must return a pointer into
            // the Entries() array, since the subtraction below turns it into an index.
            const DiscImage::Entry* parent = disc->Find(p.substr(0, slash));
            ASSERT_NE(parent, nullptr) << p;
            EXPECT_LT(parent - entries.data(), static_cast<ptrdiff_t>(i)) << p;
        }
    }
}

// The link's target lies on the host, outside the image. The link must appear as an entry marked
// bLink, while ReadAll fails instead of giving any file's bytes.
TEST_F(DiscImageTest, RockRidgeLinksAreListedNotFollowed) {
    ASSERT_EQ(::symlink("/etc/passwd", (dir / "src/FILES/OUT").c_str()), 0);
    ASSERT_TRUE(MakeIso(dir / "src", dir / "disc.iso", "-R"));
    std::unique_ptr<DiscImage> disc = Open(dir / "disc.iso");
    ASSERT_TRUE(disc);
    const DiscImage::Entry* link = disc->Find("FILES\\OUT");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->bLink);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(disc->ReadAll(*link, &bytes, &error));
}

// --- Hostile images: a valid plain ISO 9660 image with one record changed.

uint32_t Le32(const std::string& s, size_t at) {
    // Going through uint8_t stops bytes of 0x80 and above from sign-extending. The top byte is
    // widened to 32 bits unsigned before its shift, so it never lands in an int's sign bit.
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
           static_cast<uint8_t>(s[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

// Both-endian 32-bit field at AT.
void Put733(std::string& s, size_t at, uint32_t v) {
    // The little-endian copy comes first and the big-endian one after it: 0x12345678 becomes 78 56
    // 34 12 12 34 56 78.
    for (int i = 0; i < 4; ++i) {
        s[at + i] = static_cast<char>(v >> (8 * i));
        s[at + 7 - i] = static_cast<char>(v >> (8 * i));
    }
}

// The offset of the root directory's record named NAME (e.g. "FILES").
size_t RootRecord(const std::string& iso, const std::string& name) {
    // The primary volume descriptor is in sector 16, and the root directory's own record is at
    // byte 156 of it. A record keeps its extent's sector at +2 and its data length at +10.
    const size_t pvd = 16 * 2048;
    const size_t root = static_cast<size_t>(Le32(iso, pvd + 156 + 2)) * 2048;
    // A record begins with its own length, which is the step to the next; a zero length ends the
    // list. Only the directory's first sector is searched.
    for (size_t at = root; at < root + 2048 && iso[at] != 0; at += static_cast<uint8_t>(iso[at])) {
        const size_t len = static_cast<uint8_t>(iso[at + 32]);
        // Compares just the start of the identifier, so "README" matches even with a version
        // suffix behind it. It would also match a longer name with that beginning.
        if (iso.compare(at + 33, name.size(), name) == 0 && len >= name.size())
            return at;
    }
    return std::string::npos;
}

TEST_F(DiscImageTest, DamagedAndHostileImagesAreRefused) {
    const std::string good = dir / "good.iso";
    // Without Joliet or Rock Ridge there is one directory tree and one name for each file, so the
    // record changed below is the one the reader must use.
    ASSERT_TRUE(MakeIso(dir / "src", good, "-iso-level 1 --norock"));
    const std::string iso = ReadFileBytes(good);
    const size_t pvdRoot = 16 * 2048 + 156;
    const uint32_t rootLsn = Le32(iso, pvdRoot + 2);
    // The edits below add offsets to these results without checking them, so npos has to be ruled
    // out first.
    ASSERT_NE(RootRecord(iso, "FILES"), std::string::npos);
    ASSERT_NE(RootRecord(iso, "README"), std::string::npos);

    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty file", "", "no ISO 9660"},
        {"random bytes", SectorPattern(40 * 2048, 7), "no ISO 9660"},
        {"cut after the volume descriptors", iso.substr(0, 20 * 2048), "damaged"},
        {"root directory of absurd size", iso, "more than a directory"},
        {"folder leading back to the root", iso, "already read"},
        {"folder of absurd size", iso, "more than a directory"},
        {"file past the end", iso, "past the image's end"},
        {"name with a slash", iso, "no file name"},
        {"UDF only", std::string(40 * 2048, '\0'), "UDF"},
    };
    // The edits pick cases by position, so reordering the table means changing these indexes too.
    // Both absurd sizes are whole multiples of 2048, which leaves only their magnitude to object
    // to.
    Put733(cases[3].bytes, pvdRoot + 10, 0xFFFFF800u);
    // FILES now points at the root's own sector, so a reader that kept no record of visited
    // directories would descend forever.
    Put733(cases[4].bytes, RootRecord(iso, "FILES") + 2, rootLsn);
    Put733(cases[5].bytes, RootRecord(iso, "FILES") + 10, 0x7FFFF800u);
    Put733(cases[6].bytes, RootRecord(iso, "README") + 2, 0x00FFFFFFu);
    // Overwrites the third letter, giving "RE/DME". The identifier's length stays right, so only
    // the slash is wrong.
    cases[7].bytes[RootRecord(iso, "README") + 33 + 2] = '/';
    // These identifiers go at byte 1 of sectors 16, 17 and 18, that is at offsets 32769, 34817 and
    // 36865, with no ISO 9660 descriptor beside them.
    const char* nsr[] = {"BEA01", "NSR02", "TEA01"};
    for (int i = 0; i < 3; ++i)
        cases[8].bytes.replace((16 + i) * 2048 + 1, 5, nsr[i]);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(dir / "bad.iso", c.bytes);
        std::string error;
        EXPECT_FALSE(DiscImage::Open(dir / "bad.iso", &error));
        // The reason is checked as well as the refusal, or an image turned down for some other
        // fault would pass.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(CueSheetImage, NamesOutsideItsFolderAreRefused) {
    TempDir dir;
    // This file exists one level above the sheet, so the first sheet's "../secret.bin" names a
    // real file and is still refused.
    WriteFileBytes(dir / "secret.bin", std::string(40 * 2048, '\0'));
    const char* sheets[] = {
        "FILE \"../secret.bin\" BINARY\nTRACK 01 MODE1/2048\n",
        "FILE \"/etc/passwd\" BINARY\nTRACK 01 MODE1/2048\n",
        "FILE \"sub\\secret.bin\" BINARY\nTRACK 01 MODE1/2048\n",
        "FILE \"secret.bin\" BINARY\nTRACK 01 AUDIO\n",
        "TRACK 01 MODE1/2048\n",
        "",
    };
    for (const char* sheet : sheets) {
        SCOPED_TRACE(sheet);
        WriteFileBytes(dir / "sub/disc.cue", sheet);
        std::string error;
        EXPECT_FALSE(DiscImage::Open(dir / "sub/disc.cue", &error));
        EXPECT_NE(error.find("cue sheet"), std::string::npos) << error;
    }
}

} // namespace
