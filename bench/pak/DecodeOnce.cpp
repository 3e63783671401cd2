// bench_decode_once: decodes frames of a benchmark set exactly once each, so
// that an instruction counter (callgrind) can be pointed at one decoder:
//
//   bench_decode_once lz|deflate flat|photo [FRAMES]
//
// The frames are packed before decoding starts; the decoder is called
// through its own entry point (PakLzDecode or PakInflate), every output is
// checked against its frame, and the decoded byte count is printed so that
// instructions per decoded byte can be worked out (count-instructions.sh).
#include "bench/pak/FrameSets.h"
#include "pak/PakInflate.h"
#include "pak/PakLzDecode.h"
#include "pak/PakLzEncode.h"
#include "pak/PakWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    benchframes::FrameSet set;
    if (argc < 3 || (std::strcmp(argv[1], "lz") != 0 && std::strcmp(argv[1], "deflate") != 0) ||
        !benchframes::FrameSetFromName(argv[2], &set)) {
        std::fprintf(stderr, "usage: bench_decode_once lz|deflate flat|photo [FRAMES]\n");
        return 2;
    }
    const bool lz = std::strcmp(argv[1], "lz") == 0;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 8;
    if (frames < 1 || frames > 1000) {
        std::fprintf(stderr, "bench_decode_once: FRAMES must be 1 to 1000\n");
        return 2;
    }
    std::vector<std::vector<BYTE>> raw, packed;
    for (int i = 0; i < frames; ++i) {
        raw.push_back(benchframes::SetFrameBmp(set, i));
        if (lz) {
            packed.push_back(PakLzEncode(raw.back()));
        } else {
            std::vector<BYTE> d;
            PakEncode(kPakDeflate, raw.back().data(), raw.back().size(), &d, nullptr);
            packed.push_back(d);
        }
    }
    double bytes = 0;
    int wrong = 0;
    for (int i = 0; i < frames; ++i) {
        std::vector<BYTE> out(raw[i].size(), 0);
        const DWORD nPacked = static_cast<DWORD>(packed[i].size());
        const DWORD nOut = static_cast<DWORD>(out.size());
        if (lz)
            PakLzDecode(packed[i].data(), nPacked, out.data(), nOut);
        else
            PakInflate(packed[i].data(), nPacked, out.data(), nOut);
        wrong += out != raw[i];
        bytes += static_cast<double>(out.size());
    }
    std::printf("%s %s: %d frames, %.0f decoded bytes\n", argv[1], argv[2], frames, bytes);
    if (wrong) {
        std::fprintf(stderr, "bench_decode_once: %d frames decoded wrongly\n", wrong);
        return 1;
    }
    return 0;
}
