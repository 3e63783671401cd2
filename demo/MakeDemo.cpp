// brino-demo-maker SRC OUT: builds the demo's launcher data directory OUT from
// the hand-written parts in SRC (the configuration file and the buttons'
// programs). Every frame is drawn here, turned into a BMP image by the picture
// object and packed by the pak writer (the introduction LZ-coded, the button
// animations DEFLATE-coded), and both sound cues are synthesised: the demo
// exercises the whole authoring path.
#include "demo/DemoScenes.h"
#include "demo/WaveFile.h"

#include "image/Newdib.h"
#include "pak/PakWriter.h"
#include "tools/ToolKit.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

const char* const kTool = "brino-demo-maker";

// The canvas as a BMP file image, through the picture object.
bool FrameImage(const Canvas& canvas, const std::vector<Rgb>& palette, const fs::path& bmpPath,
                std::vector<BYTE>* pImage) {
    CNewDib dib;
    if (!dib.Create(canvas.Width(), canvas.Height(), 1, 8, DIB_RGB_COLORS))
        return false;
    RGBQUAD colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] = RGBQUAD{palette[i].b, palette[i].g, palette[i].r, 0};
    if (!dib.SetColorTable(0, 256, colors))
        return false;
    // Section rows are bottom-up, each padded to a multiple of 4 bytes.
    const int stride = (canvas.Width() + 3) & ~3;
    BYTE* bits = static_cast<BYTE*>(dib.GetBits());
    for (int y = 0; y < canvas.Height(); ++y)
        std::memcpy(bits + static_cast<size_t>(canvas.Height() - 1 - y) * stride, canvas.Row(y),
                    static_cast<size_t>(canvas.Width()));
    if (!dib.SaveBMP(bmpPath.string().c_str()))
        return false;
    std::ifstream in(bmpPath, std::ios::binary);
    pImage->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !pImage->empty();
}

bool CopyTree(const fs::path& from, const fs::path& to, std::string* pError) {
    std::error_code ec;
    fs::create_directories(to, ec);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec)
        *pError = "cannot copy " + from.string() + ": " + ec.message();
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("", kTool);
    toolkit::UseToolConventions(app);
    std::vector<std::string> dirs;
    app.add_option("DIRS", dirs);
    std::string error;
    if (toolkit::ReadCommandLine(app, argc, argv, &error) != toolkit::CommandLine::kRun ||
        dirs.size() != 2) {
        std::fprintf(stderr, "usage: %s SRC OUT\n", kTool);
        return toolkit::kExitUsage;
    }
    const fs::path src = dirs[0], out = dirs[1];
    if (!CopyTree(src / "FILES", out / "FILES", &error) ||
        !CopyTree(src / "PROGRAMS", out / "PROGRAMS", &error)) {
        toolkit::PrintError(kTool, error);
        return toolkit::kExitProblems;
    }
    fs::create_directories(out / "SOUND");
    fs::path frames = out.parent_path() / (out.filename().string() + "-frames");
    fs::create_directories(frames);

    const std::vector<Rgb> palette = demo::Palette();
    CPakWriter pak;
    auto add = [&](const Canvas& canvas, const std::string& name, BYTE method) {
        std::vector<BYTE> image;
        if (!FrameImage(canvas, palette, frames / name, &image)) {
            toolkit::PrintError(kTool, "cannot make frame " + name);
            return false;
        }
        if (!pak.AddEntry(image, method, &error)) {
            toolkit::PrintError(kTool, error);
            return false;
        }
        return true;
    };
    for (int i = 0; i < demo::kIntroFrames; ++i) {
        Canvas canvas(demo::kWidth, demo::kHeight);
        demo::DrawIntro(canvas, i);
        char name[32];
        std::snprintf(name, sizeof name, "INTRO%02d.BMP", i);
        if (!add(canvas, name, kPakLz))
            return toolkit::kExitProblems;
    }
    for (int k = 0; k < static_cast<int>(demo::Buttons().size()); ++k)
        for (int j = 0; j < demo::kButtonFrames; ++j) {
            Canvas canvas(demo::kWidth, demo::kHeight);
            demo::DrawButtonFrame(canvas, k, j);
            char name[32];
            std::snprintf(name, sizeof name, "BUTTON%d-%d.BMP", k, j);
            if (!add(canvas, name, kPakDeflate))
                return toolkit::kExitProblems;
        }
    if (!pak.WriteFile((out / "FILES" / "DEMO.PAK").string().c_str(), &error)) {
        toolkit::PrintError(kTool, error);
        return toolkit::kExitProblems;
    }

    // A soft high chime per introduction frame; a rising two-note press.
    const int rate = 22050;
    bool ok =
        demo::WriteWave((out / "SOUND" / "INTRO.WAV").string(),
                        demo::Synthesize({{1318.5, 0.0, 0.09, 0.25}}, rate), rate) &&
        demo::WriteWave(
            (out / "SOUND" / "PRESS.WAV").string(),
            demo::Synthesize({{659.3, 0.0, 0.08, 0.5}, {987.8, 0.05, 0.14, 0.45}}, rate), rate);
    if (!ok) {
        toolkit::PrintError(kTool, "cannot write the sound files");
        return toolkit::kExitProblems;
    }
    std::printf("demo data written to %s (%zu frames)\n", out.string().c_str(), pak.GetCount());
    return toolkit::kExitOk;
}
