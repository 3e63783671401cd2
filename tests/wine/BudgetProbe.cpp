// The sums of the frames' declared sizes as the 32-bit Windows build works
// them out, where a size_t or a long is 32 bits: run under Wine in a data
// directory whose 16 entries declare 256 MiB each (4 GiB, 0 in 32 bits), it
// checks that the launcher's sum, brino-check's and brino-make's all come
// to 4 GiB and refuse (or warn of) it. Prints one line per sum; exit status
// 1 when any is wrong.
#include "launcher/core/FrameTable.h"
#include "launcher/core/MemoryBudget.h"
#include "tools/brino-check/DataCheck.h"
#if BRINO_PROBE_MAKE
#include "tools/brino-make/Build.h"
#endif

#include <cstdio>
#include <string>
#include <vector>

namespace {

const uint64_t kFourGiB = uint64_t(4) << 30;
int g_nFailed = 0;

void Report(bool ok, const char* what, uint64_t total, const std::string& refusal) {
    std::printf("%s: %s: %llu bytes; %s\n", ok ? "ok" : "FAIL", what,
                static_cast<unsigned long long>(total),
                refusal.empty() ? "not refused" : refusal.c_str());
    if (!ok)
        ++g_nFailed;
}

} // namespace

int main() {
    // The launcher's view: the sum before anything is decoded.
    const DeclaredSizes sizes = ReadDeclaredSizes("FILES\\SCREEN.PAK", 16, true);
    const uint64_t total = sizes.total;
    const std::string over = OverBudgetText(total, DefaultPictureBudget(), 16);
    Report(sizes.unreadable.empty() && total == kFourGiB && !over.empty(), "launcher", total, over);

    // brino-check: the same data directory as it checks it.
    DataCheckReport report;
    try {
        CheckCurrentDataDir(report);
    } catch (...) {
        report.problems.push_back("FILES\\BRINO.INI cannot be read");
    }
    std::string refusal;
    for (const std::string& p : report.problems)
        if (p.find("declare more than the memory budget") != std::string::npos)
            refusal = p;
    Report(report.decodedSize == kFourGiB && !refusal.empty(), "brino-check", report.decodedSize,
           refusal);

#if BRINO_PROBE_MAKE
    // brino-make: the frames it packed, as it adds them up.
    BuildResult build;
    AddDeclaredSizes(std::vector<unsigned long>(16, 256ul << 20), &build);
    Report(build.decodedBytes == kFourGiB && build.warnings.size() == 1, "brino-make",
           build.decodedBytes, build.warnings.empty() ? "" : build.warnings[0]);
#else
    std::printf("skipped: brino-make is not built here, so its sum was not checked\n");
#endif
    return g_nFailed == 0 ? 0 : 1;
}
