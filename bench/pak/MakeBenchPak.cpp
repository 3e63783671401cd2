// bench_make_pak: writes a benchmark frame set as a pak archive, so that
// `brino-pak bench` (or the launcher) can be run on either set without
// keeping binary files anywhere.
//
//   bench_make_pak OUT.pak [--set flat|photo] [--frames N] [--method stored|lz|deflate]
//
// Defaults: the photo set, 257 frames (an introduction's worth), LZ. Prints
// the archive's packed-to-raw ratio and how long packing took.
#include "bench/pak/FrameSets.h"
#include "pak/PakWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: bench_make_pak OUT.pak [--set flat|photo] [--frames N] "
                         "[--method stored|lz|deflate]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const char* out = nullptr;
    benchframes::FrameSet set = benchframes::kPhotoSet;
    long frames = 257;
    BYTE method = kPakLz;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--set") == 0 && hasValue) {
            if (!benchframes::FrameSetFromName(argv[++i], &set))
                return Usage();
        } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (*end != 0 || frames < 1 || frames > 1000)
                return Usage();
        } else if (std::strcmp(argv[i], "--method") == 0 && hasValue) {
            if (!PakMethodFromName(argv[++i], &method))
                return Usage();
        } else if (argv[i][0] != '-' && out == nullptr) {
            out = argv[i];
        } else {
            return Usage();
        }
    }
    if (out == nullptr)
        return Usage();

    CPakWriter writer;
    std::string error;
    double raw = 0, packed = 0, seconds = 0;
    for (long n = 0; n < frames; ++n) {
        const std::vector<BYTE> bmp = benchframes::SetFrameBmp(set, static_cast<int>(n));
        const auto t0 = std::chrono::steady_clock::now();
        if (!writer.AddEntry(bmp, method, &error)) {
            std::fprintf(stderr, "bench_make_pak: %s\n", error.c_str());
            return 1;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        raw += static_cast<double>(bmp.size());
        packed += static_cast<double>(writer.GetPackedSize(writer.GetCount() - 1));
    }
    if (!writer.WriteFile(out, &error)) {
        std::fprintf(stderr, "bench_make_pak: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %ld %s frames, %s, packed/raw %.3f, packing %.1f MB/s\n", out, frames,
                benchframes::FrameSetName(set), PakMethodName(method).c_str(), packed / raw,
                raw / 1e6 / seconds);
    return 0;
}
