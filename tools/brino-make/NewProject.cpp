/*
 * Generates a starter project on disk, drawing its pictures pixel by pixel and computing its
 * sounds, so it needs no sample files. NewProject first has CreateProjectDirs accept and prepare
 * the directory, then writes the Sunrise frames, the ButtonFrame frames, the project text and two
 * tones. The first failure stops the rest and becomes one problem line. The project text, the size
 * and button constants and the file names written here describe the same project and must change
 * together.
 */
#include "tools/brino-make/NewProject.h"

#include "tools/PngFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const int kWidth = 320, kHeight = 240;
// The button's place on the picture, left, top, right, bottom.
const int kButton[4] = {110, 180, 210, 215};

// A raw string, so each double backslash reaches the file as two characters and TOML reads it as
// one. The size and area values repeat kWidth, kHeight and kButton by hand.
const char* const kProject = R"(# A launcher project: build it with
#   brino-make build brino.toml DATADIR
# and run the launcher in DATADIR. Check where the click areas sit with
#   brino-check --overlay areas.png DATADIR

[launcher]
title = "Sunrise"           # the screen's name, for screen readers and tools
size = "320x240"            # every frame has this size
pak = "FILES\\START.PAK"    # where the frames go in the data directory
method = "lz"               # stored | lz | deflate | smallest
dither = true               # when reducing true-colour pictures to 256 colours

[intro]
frames = ["art/intro_*.png"] # files or patterns, each pattern sorted by name
period = 150                 # milliseconds per frame
sound = { source = "sounds/tick.wav", path = "SOUND\\TICK.WAV" }

[press]                      # what all buttons share
period = 100                 # also how long the first intro frame stays
sound = { source = "sounds/press.wav", path = "SOUND\\PRESS.WAV" }

[[button]]                   # up to 10, each with the same number of frames
name = "Start"               # what screen readers call the button
frames = ["art/start_*.png"]
area = [110, 180, 210, 215]  # left, top, right, bottom
# area2 = [-1, -1, -1, -1]   # a second click area; default: the same as area; [-1, -1, -1, -1]: none
# Programs are not copied: put yours at this path in the data directory.
program = "PROGRAMS\\START.EXE"

# Names in other languages, chosen by the user's language (or brino --lang):
# [names.de]
# title = "Sonnenaufgang"
# 1 = "Starten"              # button 1
)";

IndexedPicture ButtonFrame(int j);

// A sky from deep blue to orange with a sun rising by `step` of 3, and the
// button as it waits for a click.
RgbaPicture Sunrise(int step) {
    RgbaPicture p;
    p.width = kWidth;
    p.height = kHeight;
    p.rgba.resize(size_t(kWidth) * kHeight * 4);
    // The centre starts at row 200 and climbs 40 rows a step, to row 80 at step 3.
    const double sunY = 200 - step * 40.0, sunX = 160;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double t = double(y) / kHeight;
            double r = 20 + 230 * t, g = 30 + 110 * t, b = 110 - 70 * t;
            const double d = std::hypot(x - sunX, y - sunY);
            if (d < 28) {
                r = 255;
                g = 230;
                b = 120;
            } else if (d < 80) {
                // The glow falls from 0.6 at the disc's rim, 28 pixels out, to 0 at 80: at
                // distance 54 it is 26 / 52 * 0.6 = 0.3, moving each channel 30 percent of the way
                // to the glow colour.
                const double glow = (80 - d) / 52 * 0.6;
                r += (255 - r) * glow;
                g += (200 - g) * glow;
                b += (100 - b) * glow;
            }
            // Comes after the sun so that the water also tints the part of the disc below row 205,
            // as at step 0.
            if (y > 205) { // the sea
                r *= 0.45;
                g *= 0.55;
                b = b * 0.6 + 60;
            }
            uint8_t* px = &p.rgba[(size_t(y) * kWidth + x) * 4];
            px[0] = uint8_t(std::lround(std::fmin(r, 255)));
            px[1] = uint8_t(std::lround(std::fmin(g, 255)));
            px[2] = uint8_t(std::lround(std::fmin(b, 255)));
            px[3] = 255;
        }
    // Drawn last, over sky and sea, with the colours of button frame 0, so the button looks alike
    // in the introduction and in its own first frame. Bounds are inclusive: 101 by 36 pixels.
    const IndexedPicture button = ButtonFrame(0);
    for (int y = kButton[1]; y <= kButton[3]; ++y)
        for (int x = kButton[0]; x <= kButton[2]; ++x) {
            const PaletteColor& c = button.palette[button.pixels[size_t(y) * kWidth + x]];
            uint8_t* px = &p.rgba[(size_t(y) * kWidth + x) * 4];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
        }
    return p;
}

// The button as a palette picture: a dark field with the button, lit more
// in each frame.
IndexedPicture ButtonFrame(int j) {
    IndexedPicture p;
    p.width = kWidth;
    p.height = kHeight;
    p.palette = {{16, 16, 40}, {200, 200, 220}, {60, 60, 90}};
    // Frames 0, 1 and 2 get red 120, 165 and 210. From frame 4 on, red would pass 255 and wrap in
    // the byte.
    p.palette.push_back({uint8_t(120 + 45 * j), uint8_t(80 + 40 * j), 40});
    p.pixels.assign(size_t(kWidth) * kHeight, 0);
    for (int y = kButton[1]; y <= kButton[3]; ++y)
        for (int x = kButton[0]; x <= kButton[2]; ++x) {
            const bool edge =
                x == kButton[0] || y == kButton[1] || x == kButton[2] || y == kButton[3];
            const bool light = x == kButton[0] || y == kButton[1];
            // In frame 0 the top and left edges are light and the others dark; later frames swap
            // them, so the button looks pressed in.
            p.pixels[size_t(y) * kWidth + x] = edge ? (light != (j > 0) ? 1 : 2) : 3;
        }
    return p;
}

// Writes the low byte first, as RIFF needs, whatever the host's byte order.
void Put(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(char((v >> (8 * i)) & 0xFF));
}

// A short tone with a quick decay, 16-bit mono PCM.
bool WriteTone(const fs::path& path, double frequency, double seconds) {
    const int rate = 22050;
    // 0.08 seconds give 1764 samples, so 3528 data bytes; the RIFF size field then holds 3564, the
    // 36 being the header bytes that follow that field.
    const uint32_t n = uint32_t(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    Put(out, 36 + 2 * n, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 1, 2); // mono
    Put(out, rate, 4);
    Put(out, rate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, 2 * n, 4);
    for (uint32_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // The factor 0.4 keeps peaks within 13107, well inside 16 bits; after 0.08 seconds the
        // decay is down to about 9 percent, so the tone ends quietly.
        const double v = std::sin(2 * 3.14159265358979 * frequency * t) * std::exp(-t * 30) * 0.4;
        Put(out, uint32_t(int16_t(std::lround(v * 32767))) & 0xFFFF, 2);
    }
    // Closing flushes the buffer, so a failed late write still shows in the result.
    out.close();
    return bool(out);
}

} // namespace

bool CreateProjectDirs(const fs::path& dir, const std::string& shownDir, const char* command,
                       std::vector<std::string>* pProblems) {
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
        pProblems->push_back(shownDir + " is not empty; " + command +
                             " writes into a new directory");
        return false;
    }
    fs::create_directories(dir / "art", ec);
    fs::create_directories(dir / "sounds", ec);
    if (ec) {
        pProblems->push_back("cannot create " + shownDir + ": " + ec.message());
        return false;
    }
    return true;
}

bool NewProject(const std::string& projectDir, std::vector<std::string>* pProblems) {
    const fs::path dir(projectDir);
    if (!CreateProjectDirs(dir, projectDir, "new", pProblems))
        return false;
    std::string error;
    char name[32];
    // The error text doubles as the stop flag for both picture loops.
    for (int i = 0; i < 4 && error.empty(); ++i) {
        std::snprintf(name, sizeof name, "art/intro_%02d.png", i);
        WriteRgbPngFile((dir / name).string(), Sunrise(i), &error);
    }
    for (int j = 0; j < 3 && error.empty(); ++j) {
        std::snprintf(name, sizeof name, "art/start_%02d.png", j);
        WriteIndexedPngFile((dir / name).string(), ButtonFrame(j), &error);
    }
    if (!error.empty()) {
        pProblems->push_back(error);
        return false;
    }
    std::ofstream project(dir / "brino.toml", std::ios::binary);
    project << kProject;
    project.close();
    if (!project || !WriteTone(dir / "sounds/tick.wav", 1320, 0.08) ||
        !WriteTone(dir / "sounds/press.wav", 660, 0.2)) {
        pProblems->push_back("cannot write into " + projectDir);
        return false;
    }
    return true;
}
