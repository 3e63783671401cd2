// Projects that build but hold what is likely a mistake: brino-make says so
// once, at the line that holds it, and builds all the same.
#include "tests/support/TestFiles.h"
#include "tests/tools/brino-make/MakeFixtures.h"
#include "tools/PngFile.h"
#include "tools/brino-make/Build.h"
#include "tools/brino-make/FrameList.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstdlib>

namespace {

// Swaps only the first occurrence of the text, and puts the new text into the file as it stands,
// so any TOML escapes must already be in it. The ASSERT leaves this helper alone, not the test
// that called it: when the text is missing, a failure is recorded, the project file stays
// unchanged and the test goes on.
void Replace(const std::string& dir, const std::string& from, const std::string& to) {
    std::string text = ReadFileBytes(dir + "/brino.toml");
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    WriteFileBytes(dir + "/brino.toml", text.replace(at, from.size(), to));
}

// An RGBA PNG, alpha and all (the tools write only RGB).
void WriteRgbaPng(const std::string& path, const RgbaPicture& p) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    ASSERT_NE(nullptr, ctx);
    // Must be set before encoding: spng_get_png_buffer below can only hand out a PNG that was
    // encoded into memory.
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(p.width);
    ihdr.height = static_cast<uint32_t>(p.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx, &ihdr);
    // SPNG_FMT_PNG takes the pixels in the layout the header declares, here 4 bytes each, so the
    // vector must hold exactly width * height * 4 bytes. FINALIZE also writes the closing chunk,
    // without which the PNG would be incomplete.
    EXPECT_EQ(0, spng_encode_image(ctx, p.rgba.data(), p.rgba.size(), SPNG_FMT_PNG,
                                   SPNG_ENCODE_FINALIZE));
    size_t size = 0;
    int error = 0;
    // The buffer now belongs to the caller and comes from malloc, hence free() and not delete. The
    // string made below copies it first.
    void* png = spng_get_png_buffer(ctx, &size, &error);
    ASSERT_NE(nullptr, png);
    WriteFileBytes(path, std::string(static_cast<const char*>(png), size));
    free(png);
    spng_ctx_free(ctx);
}

// Keeps order and repeats, so the size of the result shows whether a warning was given once or
// several times.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos)
            found.push_back(l);
    return found;
}

TEST(AuthoringWarning, SuspectAreasAreNamedAtTheirLine) {
    // The small project's picture is 8x6: its last 4 columns (4 to 7) and
    // rows (2 to 5) lie under the window's edge.
    const struct {
        const char* what;
        const char* areas;   // replaces "area = [1, 1, 6, 4]"
        const char* warning; // empty: none
    } cases[] = {
        {"one pixel at the origin", "area = [1, 1, 6, 4]\narea2 = [0, 0, 0, 0]",
         ":17: button 1 (\"Go\"): area2 [0, 0, 0, 0] is the single pixel at the top-left "
         "corner"},
        {"wholly in the right strip", "area = [4, 0, 7, 1]",
         ":16: button 1 (\"Go\"): area [4, 0, 7, 1] lies wholly in the last 4 columns or rows"},
        {"wholly in the bottom strip", "area = [0, 2, 3, 5]", "area [0, 2, 3, 5] lies wholly"},
        {"partly visible", "area = [3, 1, 7, 5]", ""},
        {"no second area", "area = [1, 1, 6, 4]\narea2 = [-1, -1, -1, -1]", ""},
    };
    // Visible are columns 0 to 3 and rows 0 to 1. [4, 0, 7, 1] starts right of them and [0, 2, 3,
    // 5] below them, while [3, 1, 7, 5] still shows the pixel (3, 1) and so must raise no warning.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        WriteSmallProject(tmp / "project");
        Replace(tmp / "project", "area = [1, 1, 6, 4]", c.areas);
        BuildResult r;
        ASSERT_TRUE(BuildDataDir(tmp / "project/brino.toml", tmp / "out", BuildOptions(), &r))
            << (r.problems.empty() ? "" : r.problems[0]);
        // Narrowed to the areas, so that other warnings of the build don't upset the count.
        const std::vector<std::string> areaWarnings = Matching(r.warnings, "area");
        if (*c.warning == '\0') {
            // The message is evaluated only when the check fails, and then there is an element 0
            // to print.
            EXPECT_TRUE(areaWarnings.empty()) << areaWarnings[0];
        } else {
            ASSERT_EQ(1u, areaWarnings.size());
            EXPECT_NE(std::string::npos, areaWarnings[0].find(c.warning)) << areaWarnings[0];
        }
    }
}

TEST(AuthoringWarning, ProgramAdviceFitsWhatTheLineNames) {
    const struct {
        const char* program;
        // Backslashes are escaped twice in the table, once for C++ and once for the TOML string:
        // four here are one in the program's path.
        const char* advice; // in the program's warning; NULL: no "put it into"
    } cases[] = {
        {"GO.SH", "(programs are not copied: put it into "},
        {"..\\\\TOOLS\\\\GO.EXE", "(a path outside the data directory"},
        {"C:\\\\TOOLS\\\\GO.EXE", "(a path outside the data directory"},
        {"https://example.org/", ""}, // no opener here: said, with no advice
    };
    // Points at a path that isn't there, so the result for the web address doesn't depend on what
    // the machine has installed.
    ScopedEnv noOpener("BRINO_OPEN", "/nonexistent/opener");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        TempDir tmp;
        WriteSmallProject(tmp / "project");
        Replace(tmp / "project", "program = \"GO.SH\"",
                std::string("program = \"") + c.program + "\"");
        BuildResult r;
        ASSERT_TRUE(BuildDataDir(tmp / "project/brino.toml", tmp / "out", BuildOptions(), &r));
        // Its directory may be a warning of its own: each carries the advice.
        const std::vector<std::string> w = Matching(r.warnings, "button 1:");
        // Without this, a build that gave no warning would pass, as the loop would check nothing.
        ASSERT_FALSE(w.empty());
        for (const std::string& text : w) {
            // An empty advice is found in any text, so for the web address only the check below
            // can fail.
            EXPECT_NE(std::string::npos, text.find(c.advice)) << text;
            // Checked both ways: the advice to copy must appear for GO.SH and must be absent for
            // the other programs.
            const bool bCopyAdvice = std::string(c.advice).find("not copied") != std::string::npos;
            EXPECT_EQ(bCopyAdvice, text.find("not copied") != std::string::npos) << text;
        }
    }
}

TEST(AuthoringWarning, TransparencyIsSaidOncePerFrame) {
    TempDir tmp;
    WriteSmallProject(tmp / "project");
    // A true-colour frame with many transparent pixels replaces intro_1.
    RgbaPicture rgba;
    rgba.width = 8;
    rgba.height = 6;
    rgba.rgba.assign(8 * 6 * 4, 200);
    // Byte 3 is the first pixel's alpha, and a step of 8 bytes is two pixels: 24 of the 48 become
    // fully transparent, yet one warning is expected. The others keep an alpha of 200.
    for (size_t i = 3; i < rgba.rgba.size(); i += 8)
        rgba.rgba[i] = 0;
    WriteRgbaPng(tmp / "project/art/intro_1.png", rgba);
    BuildResult r;
    ASSERT_TRUE(BuildDataDir(tmp / "project/brino.toml", tmp / "out", BuildOptions(), &r));
    const std::vector<std::string> w = Matching(r.warnings, "transparent");
    ASSERT_EQ(1u, w.size());
    EXPECT_EQ("art/intro_1.png: transparent pixels flattened onto black (the launcher shows no "
              "transparency)",
              w[0]);
}

// The files hold just "x", no PNG data: expanding the pattern goes by names alone. Plain byte
// order would put intro_10 before intro_2. The star also matches nothing, which brings in
// intro.png.
TEST(AuthoringWarning, FramesAreTakenInNaturalOrder) {
    TempDir tmp;
    for (const char* name : {"intro_10.png", "intro_2.png", "intro_1.png", "intro_02.png",
                             "intro_9b.png", "intro_9a.png", "intro.png"})
        WriteFileBytes(tmp / (std::string("art/") + name), std::string("x"));
    std::vector<FrameFile> files;
    std::vector<std::string> problems;
    ASSERT_TRUE(
        ExpandFrames(tmp.path(), "brino.toml", "[intro]", {"art/intro*.png"}, &files, &problems));
    std::vector<std::string> names;
    for (const FrameFile& f : files)
        names.push_back(f.name);
    // Numbers as numbers; equal ones ("02", "2") in byte order.
    const std::vector<std::string> expected = {
        "art/intro.png",    "art/intro_1.png",  "art/intro_02.png", "art/intro_2.png",
        "art/intro_9a.png", "art/intro_9b.png", "art/intro_10.png"};
    EXPECT_EQ(expected, names);
}

} // namespace
