// The launcher's start-up as users feel it: the view's creation (the whole
// configuration, then every frame loaded into its picture) over an archive
// of 257 640x480 frames, stored, LZ-coded and DEFLATE-coded, beside a plain
// read of the same decoded bytes into fresh memory; for both frame sets
// (FrameSets.h: flat drawings and dithered photograph-like frames).
//
//   bench_startup [--rounds R] [--dir DIR]
//
// Each measurement runs in a freshly forked process, so that it pays for the
// first touch of every page as the launcher does; the modes take turns round
// after round and the median of each is reported, with wall time, CPU time,
// minor page faults and the peak resident size. Only ratios taken in one run
// are meaningful on a shared machine. DIR keeps the archives between runs
// (drawing and packing them takes a while); by default a temporary
// directory is used and removed.
#include "bench/pak/FrameSets.h"
#include "launcher/MyView.h"
#include "pak/PakDirectory.h"
#include "pak/PakWriter.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/RuntimeClass.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int kFrames = 257;

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
    long faults = 0;
    long maxRssKb = 0;
};

// Host of the view, as the launcher's frame makes it.
class ViewHost : public CFrameWnd {
protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CMyView);
        context.m_pCurrentFrame = this;
        return CreateView(&context, AFX_IDW_PANE_FIRST) != NULL;
    }
    void PostNcDestroy() override {}
};

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A launcher directory whose 257 introduction frames are coded by `method`.
void MakeLauncherDir(const fs::path& dir, BYTE method, const std::vector<std::vector<BYTE>>& bmps) {
    if (fs::exists(dir / "FILES" / "FRAMES.PAK"))
        return;
    std::string ini;
    for (const char* line : {"SOUND\\TICK.WAV", "SOUND\\PRESS.WAV", "0", "257", "50", "1", "50",
                             "FILES\\FRAMES.PAK", "640x480"})
        ini += std::string(line) + "\r\n";
    WriteText(dir / "FILES" / "BRINO.INI", ini);
    std::string error;
    const std::string pak = (dir / "FILES" / "FRAMES.PAK").string();
    if (!WritePakFile(pak.c_str(), bmps, method, &error)) {
        std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
        std::exit(1);
    }
}

double Ms(const timeval& t) {
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

// Runs `work` in a child process and measures it there.
template <typename Work> Sample InChild(Work work) {
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = work();
        const auto t1 = std::chrono::steady_clock::now();
        getrusage(RUSAGE_SELF, &after);
        Sample s;
        s.wallMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        s.cpuMs =
            Ms(after.ru_utime) - Ms(before.ru_utime) + Ms(after.ru_stime) - Ms(before.ru_stime);
        s.faults = after.ru_minflt - before.ru_minflt;
        s.maxRssKb = after.ru_maxrss;
        if (!ok)
            s.wallMs = -1;
        if (write(fds[1], &s, sizeof s) != sizeof s)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Sample s;
    if (read(fds[0], &s, sizeof s) != sizeof s)
        s.wallMs = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return s;
}

// The view's creation in `dir`, through the window layer on the headless
// desktop, exactly as the launcher's frame creates it.
bool CreateView(const fs::path& dir) {
    if (chdir(dir.c_str()) != 0)
        return false;
    ViewHost host;
    const bool ok = host.Create(NULL, "", WS_VISIBLE | WS_CAPTION, CRect(0, 0, 646, 504)) != FALSE;
    // The frames stay alive as in the launcher; the process ends here.
    return ok;
}

// The floor: every entry's decoded bytes read from the stored archive into
// a fresh block of its own, one read per entry, all blocks kept.
bool PlainRead(const fs::path& storedPak) {
    CPakDirectory dir;
    std::string error;
    if (!dir.Open(storedPak.c_str(), &error))
        return false;
    std::vector<std::pair<uint64_t, uint32_t>> spans;
    for (DWORD n = 0; n < kFrames; ++n) {
        const PakEntryInfo info = dir.ReadEntry(n);
        if (!info.problem.empty())
            return false;
        spans.push_back({static_cast<uint64_t>(info.dataPosition), info.header.dwPackedSize});
    }
    const int fd = open(storedPak.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    std::vector<void*> blocks;
    bool ok = true;
    for (const auto& span : spans) {
        void* p = std::malloc(span.second);
        blocks.push_back(p);
        ok = ok && p != NULL &&
             pread(fd, p, span.second, static_cast<off_t>(span.first)) == ssize_t(span.second);
    }
    close(fd);
    return ok;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc)
            keep = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_startup [--rounds R] [--dir DIR]\n");
            return 2;
        }
    }
    const fs::path root =
        keep.empty() ? fs::temp_directory_path() / ("brino-startup-" + std::to_string(getpid()))
                     : fs::path(keep);
    fs::create_directories(root);
    for (benchframes::FrameSet set : benchframes::kFrameSets) {
        const fs::path setRoot = root / benchframes::FrameSetName(set);
        std::vector<std::vector<BYTE>> bmps;
        if (!fs::exists(setRoot / "deflate" / "FILES" / "FRAMES.PAK"))
            for (int i = 0; i < kFrames; ++i)
                bmps.push_back(benchframes::SetFrameBmp(set, i));
        MakeLauncherDir(setRoot / "stored", kPakStored, bmps);
        MakeLauncherDir(setRoot / "lz", kPakLz, bmps);
        MakeLauncherDir(setRoot / "deflate", kPakDeflate, bmps);
    }
    const fs::path rootAbs = fs::absolute(root);

    // Four modes a set, the sets' modes taking turns round after round.
    const char* const names[] = {"plain read", "view, stored", "view, lz", "view, deflate"};
    const int kModes = 4;
    std::vector<Sample> samples[2][kModes];
    for (int r = 0; r < rounds; ++r)
        for (benchframes::FrameSet set : benchframes::kFrameSets) {
            const fs::path setRoot = rootAbs / benchframes::FrameSetName(set);
            const fs::path storedPak = setRoot / "stored" / "FILES" / "FRAMES.PAK";
            samples[set][0].push_back(InChild([&] { return PlainRead(storedPak); }));
            samples[set][1].push_back(InChild([&] { return CreateView(setRoot / "stored"); }));
            samples[set][2].push_back(InChild([&] { return CreateView(setRoot / "lz"); }));
            samples[set][3].push_back(InChild([&] { return CreateView(setRoot / "deflate"); }));
        }
    for (benchframes::FrameSet set : benchframes::kFrameSets) {
        double wall[kModes], cpu[kModes];
        std::printf("%s set: %d frames of 640x480x8, %d rounds, medians:\n",
                    benchframes::FrameSetName(set), kFrames, rounds);
        std::printf("%-16s %10s %10s %12s %12s\n", "", "wall ms", "cpu ms", "minor faults",
                    "peak RSS MB");
        for (int m = 0; m < kModes; ++m) {
            std::vector<double> w, c, f, k;
            for (const Sample& s : samples[set][m]) {
                if (s.wallMs < 0) {
                    std::printf("%s: failed\n", names[m]);
                    return 1;
                }
                w.push_back(s.wallMs);
                c.push_back(s.cpuMs);
                f.push_back(double(s.faults));
                k.push_back(double(s.maxRssKb));
            }
            wall[m] = Median(w);
            cpu[m] = Median(c);
            std::printf("%-16s %10.1f %10.1f %12.0f %12.1f\n", names[m], wall[m], cpu[m], Median(f),
                        Median(k) / 1024);
        }
        std::printf("view lz / view stored:  %.2f (wall)  %.2f (cpu)\n", wall[2] / wall[1],
                    cpu[2] / cpu[1]);
        std::printf("view stored / plain read: %.2f (wall)  %.2f (cpu)\n", wall[1] / wall[0],
                    cpu[1] / cpu[0]);
        std::printf("view deflate / view stored: %.2f (wall)  %.2f (cpu)\n\n", wall[3] / wall[1],
                    cpu[3] / cpu[1]);
    }
    if (keep.empty())
        fs::remove_all(root);
    return 0;
}
