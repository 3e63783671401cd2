// Projects that must not build: each case spoils the small valid project in
// one way and names the message expected. Every case must leave the previous
// data directory exactly as it was, with nothing beside it.
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"
#include "tests/tools/brino-make/MakeFixtures.h"
#include "tools/PngFile.h"
#include "tools/brino-make/Build.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

// Swaps the first occurrence of `from` in the project file for `to` and writes the file back.
// Later occurrences stay, so a text that is repeated must be given with enough around it: "period
// = " alone reaches the intro's period, not the one under [press].
void Replace(const std::string& dir, const std::string& from, const std::string& to) {
    std::string text = ReadFileBytes(dir + "/brino.toml");
    const size_t at = text.find(from);
    // A `from` that the project no longer holds would leave it valid and the case without meaning,
    // so the missing text is printed. The assertion leaves this function only; the caller goes on
    // and builds the unchanged project.
    ASSERT_NE(at, std::string::npos) << from;
    WriteFileBytes(dir + "/brino.toml", text.replace(at, from.size(), to));
}

// Text of n more [[button]] tables, each with one frame like the project's own button, so that
// frame counts stay equal and only the number of buttons is wrong. Put before the project's own
// table they make n + 1: Buttons(10) gives 11.
std::string Buttons(int n) {
    std::string s;
    for (int k = 0; k < n; ++k)
        s += "\n[[button]]\nframes = [\"art/go_0.png\"]\narea = [0, 0, 1, 1]\nprogram = \"GO\"\n";
    return s;
}

// The PNG at `path` with its header declaring w x h (CRC made right) and,
// with `spoilPixels`, its image data garbled: what only a decoder notices.
void DeclareSize(const std::string& path, uint32_t w, uint32_t h, bool spoilPixels) {
    std::string png = ReadFileBytes(path);
    // Behind the 8-byte signature come the IHDR chunk's length (offset 8) and type (12), then the
    // width at 16 and the height at 20, high byte first: 16384 becomes 00 00 40 00.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    // The checksum covers the chunk's type and its 13 bytes of data, 17 from offset 12, and is
    // stored right behind them at 29. It has to be computed after the new sizes are in, or the
    // header itself would count as damaged.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    if (spoilPixels) {
        // Overwrites up to eight bytes of image data behind the chunk type. The header stays
        // readable, so the declared size can still be found without decoding.
        const size_t idat = png.find("IDAT");
        for (size_t i = idat + 4; i < idat + 12 && i < png.size(); ++i)
            png[i] = '\x55';
    }
    WriteFileBytes(path, png);
}

// One row of the table below: `spoil` gets the directory of a freshly written project and changes
// it in place, and `name` labels the failures of that row.
struct BadProject {
    const char* name;
    std::function<void(const std::string&)> spoil;
    const char* message; // a part of one problem
};

const BadProject kCases[] = {
    {"missing key", [](const std::string& d) { Replace(d, "period = 80\n", ""); },
     "brino.toml:4: [intro] period: missing"},
    {"missing table", [](const std::string& d) { Replace(d, "[press]", "[pressed]"); },
     "brino.toml: [press]: missing"},
    {"unknown key", [](const std::string& d) { Replace(d, "period = 60", "perod = 60"); },
     "brino.toml:10: [press]: unknown key 'perod'"},
    {"syntax error", [](const std::string& d) { Replace(d, "period = 80", "period = "); },
     "brino.toml:6:"},
    {"malformed table header", [](const std::string& d) { Replace(d, "[press]", "[[.press]]"); },
     "brino.toml:9: Error while parsing key"},
    {"text beyond ASCII outside a string",
     [](const std::string& d) { Replace(d, "period = 80", "period = 80 \xC3\xA9"); },
     "brino.toml:6: a character beyond ASCII outside a string or comment"},
    // A value that runs on into brackets and a string: the parser reads it
    // as one bare value and asks of each character whether the value ends.
    {"text beyond ASCII in a value that runs on",
     [](const std::string& d) { Replace(d, "period = 80", "period = 0[\"a\xC8\x9D\"]"); },
     "brino.toml:6: Error while parsing decimal integer"},
    {"wrong size",
     [](const std::string& d) {
         // One column wider than the first frame, with the height unchanged.
         WriteIndexedPngFile(d + "/art/intro_1.png", TestPicture(9, 6, 1), nullptr);
     },
     "art/intro_1.png: 9x6, but the frames are 8x6 (the first frame, art/intro_0.png)"},
    // Sizes come from the headers, before any picture is decoded: a frame
    // whose pixels only a decoder would find broken, and a small file that
    // declares a picture of a gigabyte, are refused for their size.
    {"wrong size declared by a frame that does not decode",
     [](const std::string& d) { DeclareSize(d + "/art/intro_1.png", 9, 6, true); },
     "art/intro_1.png: 9x6, but the frames are 8x6 (the first frame, art/intro_0.png)"},
    {"first frame declaring 16384x16384",
     [](const std::string& d) { DeclareSize(d + "/art/intro_0.png", 16384, 16384, false); },
     "art/intro_0.png: 16384x16384 is too large for one archive entry (256 MiB as a 256-colour "
     "picture)"},
    {"size other than the project's",
     [](const std::string& d) { Replace(d, "[launcher]\n", "[launcher]\nsize = \"8x5\"\n"); },
     "art/intro_0.png: 8x6, but the frames are 8x5"},
    {"unequal frame counts",
     [](const std::string& d) {
         // The new table follows the last key of button 1, which therefore stays whole with its
         // one frame, while button 2 lists the same file twice.
         Replace(d, "program = \"GO.SH\"\n",
                 "program = \"GO.SH\"\n[[button]]\nname = \"Two\"\n"
                 "frames = [\"art/go_0.png\", \"art/go_0.png\"]\narea = [0, 0, 1, 1]\n"
                 "program = \"GO\"\n");
     },
     "button 2 (\"Two\") has 2 frames, button 1 has 1: every button needs the same number"},
    {"missing pattern", [](const std::string& d) { Replace(d, "art/go_*.png", "art/stop_*.png"); },
     "brino.toml: button 1 frames: 'art/stop_*.png' matches no file"},
    {"missing file", [](const std::string& d) { Replace(d, "art/go_*.png", "art/go.png"); },
     "'art/go.png' does not exist"},
    {"area outside the picture",
     [](const std::string& d) { Replace(d, "area = [1, 1, 6, 4]", "area = [1, 1, 9, 4]"); },
     "brino.toml:16: button 1 (\"Go\"): area [1, 1, 9, 4] is not on the 8x6 picture"},
    {"area below the picture",
     [](const std::string& d) { Replace(d, "area = [1, 1, 6, 4]", "area = [1, 6, 6, 6]"); },
     "area [1, 6, 6, 6] is not on the 8x6 picture"},
    {"inverted area",
     [](const std::string& d) {
         Replace(d, "area = [1, 1, 6, 4]", "area = [1, 1, 6, 4]\narea2 = [5, 1, 2, 4]");
     },
     "brino.toml:17: button 1 (\"Go\"): area2 [5, 1, 2, 4] is not on the 8x6 picture"},
    {"11 buttons",
     [](const std::string& d) { Replace(d, "[[button]]", Buttons(10) + "[[button]]"); },
     "button count 11 is outside 0..10"},
    // Counted as the file is read, before any frame is looked for.
    {"11 buttons whose frames are missing",
     [](const std::string& d) {
         std::string more = Buttons(10);
         // Both names have 12 characters and the new one does not contain the old, so the search
         // ends after ten replacements.
         for (size_t at; (at = more.find("art/go_0.png")) != std::string::npos;)
             more.replace(at, 12, "art/no_*.png");
         Replace(d, "[[button]]", more + "[[button]]");
     },
     "[[button]]: button count 11 is outside 0..10"},
    // What the TOML parser would follow by recursion, refused before it
    // sees the text; and a file no project comes near.
    {"key of 200000 dotted parts",
     [](const std::string& d) {
         // The 200001 parts take 400001 bytes, well below the 1 MiB allowed for the file, so the
         // limit on parts is the one that must answer.
         std::string key = "a";
         for (int i = 0; i < 200000; ++i)
             key += ".a";
         Replace(d, "[press]", key + " = 1\n[press]");
     },
     "brino.toml:9: a key of more than 32 dotted parts"},
    {"arrays nested 100000 deep",
     [](const std::string& d) {
         // The brackets balance, so only their depth is wrong, and their 200000 bytes also stay
         // below the file's size limit.
         Replace(d, "[press]",
                 "x = " + std::string(100000, '[') + std::string(100000, ']') + "\n[press]");
     },
     "brino.toml:9: brackets nested deeper than 32"},
    {"project of 2 MiB",
     [](const std::string& d) {
         // A single comment line of 2097152 characters: valid TOML, so nothing but the size can be
         // the reason.
         Replace(d, "[press]", "# " + std::string(2 << 20, 'x') + "\n[press]");
     },
     "brino.toml: larger than 1 MiB"},
    {"more than 257 frames",
     [](const std::string& d) {
         // Naming one file 257 times saves writing that many pictures. The intro alone just
         // reaches the limit, and the button's single frame makes 258. TOML allows the comma left
         // at the end of the array.
         std::string list;
         for (int i = 0; i < 257; ++i)
             list += "\"art/intro_0.png\", ";
         Replace(d, "[\"art/intro_*.png\"]", "[" + list + "]");
     },
     "257 + 1 x 1 = 258 frames, more than 257"},
    {"unreadable picture",
     [](const std::string& d) { WriteFileBytes(d + "/art/go_0.png", std::string("GIF89a")); },
     "art/go_0.png: neither a PNG nor a BMP picture"},
    {"damaged PNG",
     [](const std::string& d) {
         // The first half keeps the PNG signature, so the file is still recognised as a PNG and
         // fails on its contents. The expected text ends after the file name and leaves the reason
         // open.
         std::string png = ReadFileBytes(d + "/art/go_0.png");
         WriteFileBytes(d + "/art/go_0.png", png.substr(0, png.size() / 2));
     },
     "art/go_0.png: "},
    {"frame outside the project",
     [](const std::string& d) { Replace(d, "art/go_*.png", "../go.png"); },
     "'../go.png' leaves the project directory"},
    {"pak outside the data directory",
     [](const std::string& d) { Replace(d, "FILES\\\\SMALL.PAK", "..\\\\SMALL.PAK"); },
     "[launcher] pak: '..\\SMALL.PAK' leaves the data directory"},
    {"absolute sound destination",
     [](const std::string& d) { Replace(d, "SOUND\\\\TICK.WAV", "C:\\\\TICK.WAV"); },
     "leaves the data directory"},
    {"missing sound source", [](const std::string& d) { fs::remove(d + "/audio/press.wav"); },
     "brino.toml: sound source 'audio/press.wav' cannot be opened"},
    {"sound named .wav that is not one",
     [](const std::string& d) { WriteFileBytes(d + "/audio/press.wav", std::string("ID3 mp3")); },
     "brino.toml: sound source 'audio/press.wav' would not play in the launcher: it is not a "
     "wave file"},
    {"wave at 1 Hz",
     [](const std::string& d) {
         WriteFileBytes(d + "/audio/tick.wav", test_wave::Bytes(1, 1, 16, 3100));
     },
     "sound source 'audio/tick.wav' would not play in the launcher: its sample rate of 1 Hz"},
    {"two files at one place",
     [](const std::string& d) { Replace(d, "SOUND\\\\TICK.WAV", "files\\\\small.pak"); },
     "'files\\small.pak' is also where 'FILES\\SMALL.PAK' goes"},
    {"unknown method",
     [](const std::string& d) { Replace(d, "[launcher]\n", "[launcher]\nmethod = \"zip\"\n"); },
     "[launcher] method: must be"},
    {"path too long for the launcher",
     [](const std::string& d) {
         std::string deep = "SOUND";
         for (int i = 0; i < 30; ++i)
             deep += "\\\\FOLDER" + std::to_string(10 + i);
         Replace(d, "SOUND\\\\TICK.WAV", deep + "\\\\TICK.WAV");
     },
     "line 1: longer than 254 characters"},
};

// Gives each case a directory of its own, so that no case sees another's damage. The old data is
// put in place before the build, which lets the checks afterwards tell a plain refusal from a
// build that wrote something first.
TEST(BadProject, RefusedWithItsMessageAndNothingWritten) {
    for (const BadProject& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        WriteSmallProject(tmp / "project");
        c.spoil(tmp / "project");
        WriteFileBytes(tmp / "out/FILES/BRINO.INI", std::string("the previous data"));
        BuildResult r;
        EXPECT_FALSE(BuildDataDir(tmp / "project/brino.toml", tmp / "out", BuildOptions(), &r));
        std::string all;
        bool found = false;
        // One fault may raise several problems: the case passes when at least one holds the
        // message, and all of them are collected to be shown if none does.
        for (const std::string& p : r.problems) {
            all += p + "\n";
            found = found || p.find(c.message) != std::string::npos;
        }
        EXPECT_TRUE(found) << "expected: " << c.message << "\ngot:\n" << all;
        EXPECT_EQ(ReadFileBytes(tmp / "out/FILES/BRINO.INI"), "the previous data");
        int entries = 0;
        // The iterator also returns folders and names starting with a dot, so a scratch file left
        // inside raises the count too.
        for (const auto& e : fs::recursive_directory_iterator(tmp / "out")) {
            (void)e;
            ++entries;
        }
        EXPECT_EQ(entries, 2); // FILES and its one file
        // The two entries are project and out.
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 2)
            << "a directory was left beside the data directory";
    }
}

// An area off the picture is one problem, at its own line: the second area
// the author did not write (a copy of the first) says nothing.
TEST(BadProject, AnAreaOffThePictureIsOneProblemAtItsLine) {
    TempDir tmp;
    WriteSmallProject(tmp / "project");
    Replace(tmp / "project", "area = [1, 1, 6, 4]", "area = [1, 1, 9, 4]");
    BuildResult r;
    EXPECT_FALSE(BuildDataDir(tmp / "project/brino.toml", tmp / "out", BuildOptions(), &r));
    // Stops the test when the count is wrong, since the next check reads the first entry.
    ASSERT_EQ(1u, r.problems.size());
    // Compares the whole text, path included, where the table's cases look for a part of it.
    EXPECT_EQ((tmp / "project/brino.toml") +
                  ":16: button 1 (\"Go\"): area [1, 1, 9, 4] is not on the 8x6 picture",
              r.problems[0]);
}

} // namespace
