// The steps of a brino-make build for one 640x480 true-colour frame, on a
// photograph-like picture made in code: a fractal landscape of value noise
// (six octaves) under a sky gradient, lit from one side, with film grain,
// so that it holds tens of thousands of colours as rendered frames do.
#include "pak/PakWriter.h"
#include "tools/DibPicture.h"
#include "tools/PngFile.h"
#include "tools/brino-make/Quantizer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// Times reading a PNG, reducing a picture to a palette and packing the resulting bitmap, each as
// its own benchmark on the same frame. Photo computes that frame from Hash, through Lattice, Noise
// and Fractal, with no random source, so runs stay comparable. Frame builds it once, on first use;
// the reading and packing benchmarks prepare their input outside the timed loop.
const int kWidth = 640, kHeight = 480;

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// The low 16 bits are divided by their maximum, so the value lies between 0 and 1, both included.
double Lattice(int x, int y) {
    return (Hash(uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u) & 0xFFFF) / 65535.0;
}

double Noise(double x, double y) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    // Smooths the fractions so that the slope is zero at lattice points and cells join without
    // creases: 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0.5 stays 0.5.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Lattice(xi, yi), b = Lattice(xi + 1, yi), c = Lattice(xi, yi + 1),
                 d = Lattice(xi + 1, yi + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double Fractal(double x, double y) {
    double sum = 0, amplitude = 0.5;
    // The six halving weights from 0.5 add up to 63/64, so the sum stays below 1.
    for (int octave = 0; octave < 6; ++octave, x *= 2, y *= 2, amplitude /= 2)
        sum += Noise(x, y) * amplitude;
    return sum;
}

RgbaPicture Photo() {
    RgbaPicture p;
    p.width = kWidth;
    p.height = kHeight;
    p.rgba.resize(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The horizon depends on the column only: a Fractal of 0.5 gives 0.625, so the hills
            // begin at about row 300 of 480.
            const double ground = 0.45 + 0.35 * Fractal(x / 160.0, 3.1);
            const double v = double(y) / kHeight;
            double r, g, b;
            if (v < ground) { // sky, with clouds
                // Noise up to 0.45 leaves clear sky; 0.55 gives a cloud of 0.2, which adds 32 to
                // red.
                const double cloud = std::max(0.0, Fractal(x / 90.0, y / 40.0) - 0.45) * 2;
                r = 70 + 120 * v + 160 * cloud;
                g = 110 + 100 * v + 150 * cloud;
                b = 200 + 40 * v + 40 * cloud;
            } else { // hills, lit from the left
                const double h = Fractal(x / 70.0, y / 70.0);
                // The slope is the noise two pixels to the left minus the noise here. Level ground
                // gets 0.6; steep slopes can push a colour out of range, which the clamp below
                // absorbs.
                const double light = 0.6 + 0.6 * (Fractal((x - 2) / 70.0, y / 70.0) - h) * 8;
                r = (60 + 90 * h) * light;
                g = (90 + 110 * h) * light;
                b = (40 + 50 * h) * light;
            }
            // One offset from -7.5 to 7.5 is shared by the three channels, so the grain changes
            // brightness rather than hue.
            const double grain = (Hash(uint32_t(y * kWidth + x)) & 15) - 7.5;
            uint8_t* px = &p.rgba[(size_t(y) * kWidth + x) * 4];
            // Clamped before the cast, because converting a double outside the range of uint8_t is
            // undefined.
            px[0] = uint8_t(std::clamp(r + grain, 0.0, 255.0));
            px[1] = uint8_t(std::clamp(g + grain, 0.0, 255.0));
            px[2] = uint8_t(std::clamp(b + grain, 0.0, 255.0));
            px[3] = 255;
        }
    return p;
}

const RgbaPicture& Frame() {
    static const RgbaPicture frame = Photo();
    return frame;
}

void BM_ReadPng(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench_make_frame.png").string();
    std::string error;
    if (!WriteRgbPngFile(path, Frame(), &error))
        state.SkipWithError(error.c_str());
    for (auto _ : state) {
        SourcePicture picture;
        benchmark::DoNotOptimize(ReadPngFile(path, &picture, &error));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadPng)->Unit(benchmark::kMillisecond);

void BM_Quantize(benchmark::State& state) {
    const bool dither = state.range(0) != 0;
    for (auto _ : state) {
        IndexedPicture out;
        std::string error;
        benchmark::DoNotOptimize(QuantizePicture(Frame(), dither, &out, &error));
    }
}
BENCHMARK(BM_Quantize)->Arg(0)->Arg(1)->ArgName("dither")->Unit(benchmark::kMillisecond);

void BM_Pack(benchmark::State& state) {
    IndexedPicture reduced;
    std::string error;
    // Reduced with dithering and laid out as a BMP once, so that the loop measures PakEncode
    // alone.
    QuantizePicture(Frame(), true, &reduced, &error);
    const std::vector<uint8_t> bmp = BmpFileImage(reduced);
    const BYTE method = static_cast<BYTE>(state.range(0));
    for (auto _ : state) {
        std::vector<BYTE> packed;
        benchmark::DoNotOptimize(PakEncode(method, bmp.data(), bmp.size(), &packed, &error));
    }
    // Counts input bytes, so the methods' rates compare whatever size they pack to.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bmp.size()));
}
BENCHMARK(BM_Pack)
    ->Arg(kPakStored)
    ->Arg(kPakLz)
    ->Arg(kPakDeflate)
    ->ArgName("method")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
