// brino-demo-maker PROJECTDIR: draws the demo as a brino-make project, the
// way authors work: every frame as an 8-bit palette PNG, both sound cues
// synthesised as wave files, and the project file. `brino-make build` then
// makes the data directory (demo/CMakeLists.txt runs both).
#include "demo/DemoScenes.h"
#include "demo/WaveFile.h"

#include "platform/CommandLineReader.h"
#include "tools/PngFile.h"
#include "tools/ToolKit.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// The file is written in two languages at once: four backslashes here become two in the project
// text, which a TOML string reads as one, so the first program ends up as PROGRAMS\HELLO.SH.
const char* const kTool = "brino-demo-maker";

// The programs and the second click areas (none) of the three buttons.
const char* const kPrograms[] = {"PROGRAMS\\\\HELLO.SH", "PROGRAMS\\\\ABOUT.SH",
                                 "PROGRAMS\\\\CREDITS.SH"};

// Copies the canvas into an indexed picture row by row, because the picture's pixels are packed
// with no gap between rows while the canvas is only reached through Row. The error is printed here
// with the path, so callers need only stop on false.
bool WriteFrame(const Canvas& canvas, const std::vector<PaletteColor>& palette,
                const fs::path& path) {
    IndexedPicture picture;
    picture.width = canvas.Width();
    picture.height = canvas.Height();
    picture.palette = palette;
    picture.pixels.resize(static_cast<size_t>(canvas.Width()) * canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y)
        std::memcpy(&picture.pixels[static_cast<size_t>(y) * canvas.Width()], canvas.Row(y),
                    static_cast<size_t>(canvas.Width()));
    std::string error;
    if (!WriteIndexedPngFile(path.string(), picture, &error)) {
        toolkit::PrintError(kTool, path.string() + ": " + error);
        return false;
    }
    return true;
}

// Builds the project from fixed text plus one section per entry of Buttons(), so areas and labels
// cannot drift from what is drawn. The file patterns must stay in step with the names main gives
// the frames.
std::string ProjectText() {
    std::string s = "# The demo launcher, drawn by brino-demo-maker; build it with\n"
                    "#   brino-make build brino.toml DATADIR\n\n"
                    "[launcher]\n"
                    "title = \"Brino demo\"\n"
                    "pak = \"FILES\\\\DEMO.PAK\"\n"
                    "method = \"smallest\"\n\n"
                    "[intro]\n"
                    "frames = [\"art/intro_*.png\"]\n"
                    "period = 110\n"
                    "sound = { source = \"sounds/intro.wav\", path = \"SOUND\\\\INTRO.WAV\" }\n\n"
                    "[press]\n"
                    "period = 80\n"
                    "sound = { source = \"sounds/press.wav\", path = \"SOUND\\\\PRESS.WAV\" }\n";
    for (size_t k = 0; k < demo::Buttons().size(); ++k) {
        const demo::DemoButton& b = demo::Buttons()[k];
        // What screen readers say: the drawn label, as a word rather than capitals.
        std::string name = b.label;
        // Starting at 1 keeps the first capital, so HELLO becomes Hello. The cast to unsigned char
        // is needed because tolower is undefined for negative values.
        for (size_t i = 1; i < name.size(); ++i)
            name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
        s += "\n[[button]]\nname = \"" + name + "\"\n";
        // For k = 0 this gives art/button0_*.png, which matches button0_00.png to button0_07.png;
        // the underscore keeps button 1 from also matching a button 10.
        s += "frames = [\"art/button" + std::to_string(k) + "_*.png\"]\n";
        s += "area = [" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ", " +
             std::to_string(b.x1) + ", " + std::to_string(b.y1) + "]\n";
        s += "area2 = [-1, -1, -1, -1]\n";
        // kPrograms is indexed by button number, so a button added to Buttons() needs an entry
        // there too.
        s += "program = \"" + std::string(kPrograms[k]) + "\"\n";
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    CommandLineReader line(kTool, "Draws the demo's frames and sounds and writes its project.");
    std::string dir;
    line.App().add_option("PROJECTDIR", dir, "the folder to write the project into")->required();
    if (const EarlyExit end = line.Read(argc, argv, std::cout, std::cerr))
        return *end;
    const fs::path out = dir;
    // With an error code create_directories does not throw. Its result is not looked at: a folder
    // that could not be made shows up when a file in it cannot be written.
    std::error_code ec;
    fs::create_directories(out / "art", ec);
    fs::create_directories(out / "sounds", ec);

    // Converted once and passed to each frame, since all frames share the one palette.
    std::vector<PaletteColor> palette;
    for (const Rgb& c : demo::Palette())
        palette.push_back({c.r, c.g, c.b});
    char name[32];
    for (int i = 0; i < demo::kIntroFrames; ++i) {
        // Each frame starts on a new canvas, so nothing carries over from the one before.
        Canvas canvas(demo::kWidth, demo::kHeight);
        demo::DrawIntro(canvas, i);
        // Two digits with a leading zero make name order equal frame order; unpadded, intro_10
        // would sort before intro_2.
        std::snprintf(name, sizeof name, "intro_%02d.png", i);
        if (!WriteFrame(canvas, palette, out / "art" / name))
            return kExitFailed;
    }
    for (int k = 0; k < static_cast<int>(demo::Buttons().size()); ++k)
        for (int j = 0; j < demo::kButtonFrames; ++j) {
            Canvas canvas(demo::kWidth, demo::kHeight);
            demo::DrawButtonFrame(canvas, k, j);
            std::snprintf(name, sizeof name, "button%d_%02d.png", k, j);
            if (!WriteFrame(canvas, palette, out / "art" / name))
                return kExitFailed;
        }

    // A soft high chime per introduction frame; a rising two-note press.
    const int rate = 22050;
    // The && skips the second cue when the first fails, and the outcome is reported together with
    // that of the project file below. The press notes overlap: the first lasts until 0.08 s, the
    // second runs from 0.05 to 0.19 s.
    bool ok =
        demo::WriteWave((out / "sounds" / "intro.wav").string(),
                        demo::Synthesize({{1318.5, 0.0, 0.09, 0.25}}, rate), rate) &&
        demo::WriteWave(
            (out / "sounds" / "press.wav").string(),
            demo::Synthesize({{659.3, 0.0, 0.08, 0.5}, {987.8, 0.05, 0.14, 0.45}}, rate), rate);
    // Binary mode keeps the line ends as plain newlines on Windows too.
    std::ofstream project(out / "brino.toml", std::ios::binary);
    project << ProjectText();
    // Closing before the test flushes the buffer, so a write that fails only then still sets the
    // stream's error state.
    project.close();
    if (!ok || !project) {
        toolkit::PrintError(kTool, "cannot write into " + out.string());
        return kExitFailed;
    }
    return kExitOk;
}
