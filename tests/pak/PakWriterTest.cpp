// The archive writer: what it writes loads back through the launcher's
// reader for every method, the layout is the documented one, and its limits
// are refused with a message and no file.
#include "pak/PakWriter.h"
#include "pak/PakDirectory.h"
#include "pak/PakReader.h"
#include "platform/File.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes Image(size_t n, uint8_t seed) {
    Bytes b(14, 0);
    b[0] = 'B';
    b[1] = 'M';
    for (size_t i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(i % 97 < 60 ? seed : i * seed));
    return b;
}

Bytes Loaded(const std::string& path, WORD n) {
    HGLOBAL h = LoadPakEntry(path.c_str(), n);
    if (h == NULL)
        return {};
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    Bytes b(p, p + GlobalSize(h));
    GlobalUnlock(h);
    GlobalFree(h);
    return b;
}

uint32_t Le32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(
        static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
        static_cast<uint8_t>(s[at + 2]) << 16 | static_cast<uint8_t>(s[at + 3]) << 24);
}

} // namespace

TEST(PakWriter, EntriesLoadBackForEveryMethod) {
    TempDir dir;
    const std::vector<Bytes> images = {Image(5000, 3), Image(1, 9), Image(20000, 200)};
    for (BYTE method : {kPakStored, kPakLz, kPakDeflate}) {
        SCOPED_TRACE(PakMethodName(method));
        const std::string path = dir / "out.pak";
        std::string error;
        ASSERT_TRUE(WritePakFile(path.c_str(), images, method, &error)) << error;
        for (WORD n = 0; n < images.size(); ++n)
            EXPECT_EQ(Loaded(path, n), Bytes(images[n].begin() + 14, images[n].end())) << n;
        EXPECT_EQ(CFile::OpenCount(), 0);
    }
}

TEST(PakWriter, LayoutIsDirectoryThenEntriesInOrder) {
    CPakWriter writer;
    ASSERT_TRUE(writer.AddEntry(Image(100, 1), kPakStored));
    ASSERT_TRUE(writer.AddEntry(Image(50, 2), kPakLz));
    TempDir dir;
    ASSERT_TRUE(writer.WriteFile((dir / "a.pak").c_str()));
    const std::string file = ReadFileBytes(dir / "a.pak");
    // Directory of two values from position 4; entry 0 right after it.
    const uint32_t v0 = Le32(file, 4), v1 = Le32(file, 8);
    EXPECT_EQ(v0, 12u);
    EXPECT_EQ(Le32(file, v0 + 4), 114u); // packed size
    EXPECT_EQ(Le32(file, v0 + 8), 114u); // unpacked size
    EXPECT_EQ(file[v0 + 12], 0);         // method
    EXPECT_EQ(file[v0 + 14], 0);         // no extra bytes
    EXPECT_EQ(v1, v0 + 16 + 114);
    EXPECT_EQ(file[v1 + 12], 2);
    EXPECT_EQ(file.size(), v1 + 16 + Le32(file, v1 + 4));

    CPakDirectory inspect;
    std::string error;
    ASSERT_TRUE(inspect.Open((dir / "a.pak").c_str(), &error)) << error;
    EXPECT_EQ(inspect.InferEntryCount(), 2u);
}

TEST(PakWriter, RefusesWhatTheReaderCouldNotRead) {
    std::string error;
    CPakWriter writer;
    EXPECT_FALSE(writer.AddEntry(Image(10, 1), 1, &error));
    EXPECT_NE(error.find("method 1"), std::string::npos) << error;
    // Sizes are checked before any byte is looked at.
    const BYTE one = 0;
    EXPECT_FALSE(writer.AddEntry(&one, size_t(kPakMaxUnpackedSize) + 1, kPakStored, &error));
    for (int i = 0; i < 65536; ++i)
        ASSERT_TRUE(writer.AddPackedEntry({}, 0, kPakStored));
    EXPECT_FALSE(writer.AddPackedEntry({}, 0, kPakStored, &error));
    EXPECT_EQ(writer.GetCount(), 65536u);
}

TEST(PakWriter, FailedWriteLeavesNoFileAndKeepsAnOldOne) {
    TempDir dir;
    const std::vector<Bytes> images = {Image(100, 1)};
    std::string error;
    EXPECT_FALSE(WritePakFile((dir / "missing/out.pak").c_str(), images, kPakLz, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FileExists(dir / "missing"));

    // The target is a directory: the write fails and the directory stays.
    WriteFileBytes(dir / "busy/keep", std::string("x"));
    EXPECT_FALSE(WritePakFile((dir / "busy").c_str(), images, kPakLz, &error));
    EXPECT_EQ(ReadFileBytes(dir / "busy/keep"), "x");
    EXPECT_FALSE(FileExists(dir / "busy.partial"));
}
