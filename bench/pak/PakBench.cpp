// Decoding throughput of the pak layer on both frame sets (FrameSets.h: the
// flat drawings and the dithered photograph-like frames; the argument after
// the benchmark's name is the set, 0 flat, 1 photo), always beside memcpy of
// the same output in the same run:
//   BM_Memcpy          copying the decoded frames
//   BM_PakLzDecode     escape-byte LZ decoding of the same frames
//   BM_PakInflate      raw DEFLATE decoding of the same frames
//   BM_ZlibInflate     the same streams through bare zlib
//   BM_LoadPakEntry    loading every entry of an archive from the file
//   BM_PakLzEncode     packing the frames with the LZ encoder (authoring side)
//   BM_PakDeflateEncode  the same with raw DEFLATE at level 9, for comparison
// bytes_per_second is decoded (for the encoders: raw) bytes; the "ratio"
// counter is packed / raw.
#include "bench/pak/FrameSets.h"
#include "pak/PakInflate.h"
#include "pak/PakLzDecode.h"
#include "pak/PakLzEncode.h"
#include "pak/PakReader.h"
#include "pak/PakWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

const int kFrames = 8;

struct FrameSet {
    std::vector<std::vector<BYTE>> raw, lz, deflate;
    size_t rawBytes = 0, lzBytes = 0, deflateBytes = 0;
};

FrameSet MakeFrameSet(benchframes::FrameSet which) {
    FrameSet s;
    for (int i = 0; i < kFrames; ++i) {
        s.raw.push_back(benchframes::SetFrameBmp(which, i));
        const std::vector<BYTE>& f = s.raw.back();
        s.lz.push_back(PakLzEncode(f));
        std::vector<BYTE> d;
        PakEncode(kPakDeflate, f.data(), f.size(), &d, nullptr);
        s.deflate.push_back(d);
        s.rawBytes += f.size();
        s.lzBytes += s.lz.back().size();
        s.deflateBytes += d.size();
    }
    return s;
}

// The set chosen by the benchmark's first argument, made once.
const FrameSet& Frames(const benchmark::State& state) {
    static const FrameSet flat = MakeFrameSet(benchframes::kFlatSet);
    static const FrameSet photo = MakeFrameSet(benchframes::kPhotoSet);
    return state.range(0) == benchframes::kFlatSet ? flat : photo;
}

void BM_Memcpy(benchmark::State& state) {
    const FrameSet& s = Frames(state);
    std::vector<BYTE> out(s.raw[0].size());
    for (auto _ : state) {
        for (const auto& f : s.raw) {
            std::memcpy(out.data(), f.data(), f.size());
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.rawBytes));
}
BENCHMARK(BM_Memcpy)->DenseRange(0, 1);

void BM_PakLzDecode(benchmark::State& state) {
    const FrameSet& s = Frames(state);
    std::vector<BYTE> out(s.raw[0].size(), 0);
    for (auto _ : state) {
        for (size_t i = 0; i < s.lz.size(); ++i) {
            PakLzDecode(s.lz[i].data(), static_cast<DWORD>(s.lz[i].size()), out.data(),
                        static_cast<DWORD>(out.size()));
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    if (out != s.raw.back())
        state.SkipWithError("LZ output differs from the frame");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.rawBytes));
    state.counters["ratio"] = static_cast<double>(s.lzBytes) / static_cast<double>(s.rawBytes);
}
BENCHMARK(BM_PakLzDecode)->DenseRange(0, 1);

void BM_PakInflate(benchmark::State& state) {
    const FrameSet& s = Frames(state);
    std::vector<BYTE> out(s.raw[0].size(), 0);
    for (auto _ : state) {
        for (size_t i = 0; i < s.deflate.size(); ++i) {
            PakInflate(s.deflate[i].data(), static_cast<DWORD>(s.deflate[i].size()), out.data(),
                       static_cast<DWORD>(out.size()));
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    if (out != s.raw.back())
        state.SkipWithError("DEFLATE output differs from the frame");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.rawBytes));
    state.counters["ratio"] = static_cast<double>(s.deflateBytes) / static_cast<double>(s.rawBytes);
}
BENCHMARK(BM_PakInflate)->DenseRange(0, 1);

// Bare zlib on the same streams, as PakInflate drives it (one Z_FINISH call
// into the whole block) but with zlib's own allocator: PakInflate's cost
// beyond zlib is the difference between the two.
void BM_ZlibInflate(benchmark::State& state) {
    const FrameSet& s = Frames(state);
    std::vector<BYTE> out(s.raw[0].size(), 0);
    for (auto _ : state) {
        for (size_t i = 0; i < s.deflate.size(); ++i) {
            z_stream zs{};
            inflateInit2(&zs, -15);
            zs.next_in = const_cast<Bytef*>(s.deflate[i].data());
            zs.avail_in = static_cast<uInt>(s.deflate[i].size());
            zs.next_out = out.data();
            zs.avail_out = static_cast<uInt>(out.size());
            inflate(&zs, Z_FINISH);
            inflateEnd(&zs);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    if (out != s.raw.back())
        state.SkipWithError("DEFLATE output differs from the frame");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.rawBytes));
}
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 1);

// The whole archive, each entry loaded as the launcher loads its frames.
void BM_LoadPakEntry(benchmark::State& state) {
    const FrameSet& s = Frames(state);
    const BYTE method = static_cast<BYTE>(state.range(1));
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("brino-bench-" + std::to_string(state.range(0)) + "-" + std::to_string(method) + ".pak"))
            .string();
    std::string error;
    if (!WritePakFile(path.c_str(), s.raw, method, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        for (WORD n = 0; n < kFrames; ++n) {
            HGLOBAL h = LoadPakEntry(path.c_str(), n);
            if (h == NULL) {
                state.SkipWithError("entry failed to load");
                break;
            }
            GlobalFree(h);
        }
    }
    std::remove(path.c_str());
    state.SetLabel(std::string(benchframes::FrameSetName(benchframes::FrameSet(state.range(0)))) +
                   " " + PakMethodName(method));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.rawBytes));
}
BENCHMARK(BM_LoadPakEntry)->ArgsProduct({{0, 1}, {kPakStored, kPakLz, kPakDeflate}});

void BM_PakLzEncode(benchmark::State& state) {
    const FrameSet& s = Frames(state);
    for (auto _ : state)
        for (const auto& f : s.raw)
            benchmark::DoNotOptimize(PakLzEncode(f));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.rawBytes));
    state.counters["ratio"] = static_cast<double>(s.lzBytes) / static_cast<double>(s.rawBytes);
}
BENCHMARK(BM_PakLzEncode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_PakDeflateEncode(benchmark::State& state) {
    const FrameSet& s = Frames(state);
    std::vector<BYTE> packed;
    for (auto _ : state)
        for (const auto& f : s.raw) {
            PakEncode(kPakDeflate, f.data(), f.size(), &packed, nullptr);
            benchmark::DoNotOptimize(packed.data());
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.rawBytes));
    state.counters["ratio"] = static_cast<double>(s.deflateBytes) / static_cast<double>(s.rawBytes);
}
BENCHMARK(BM_PakDeflateEncode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
