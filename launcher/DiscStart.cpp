// The disc made real for the hand-off (see DiscStart.h).

#include "launcher/DiscStart.h"

#include "platform/DiscCache.h"
#include "platform/ImageDirectory.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

const char* const kProgram = "brino";

} // namespace

bool DiscReadInPlace() {
    const DiscFolder* disc = CurrentDisc();
    return disc != nullptr && disc->where == DiscFolder::kInImage && CurrentImage() != nullptr;
}

bool MakeDiscReal(const std::string& cacheDir, const std::function<void(double)>& progress,
                  std::string* pError) {
    if (!DiscReadInPlace())
        return true;
    const std::string image = CurrentImagePath();

    DiscFolder real;
    {
        const DiscProgress bar = StderrDiscProgress(kProgram, image);
        // The window's line appears, as the bar, only after a moment.
        const auto start = std::chrono::steady_clock::now();
        auto both = [&](uint64_t done, uint64_t total) {
            bar(done, total);
            if (progress &&
                std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500))
                progress(total == 0 ? 1.0 : static_cast<double>(done) / total);
        };
        if (!PrepareDiscFolder(image, cacheDir, both, &real, pError))
            return false;
        LeaveImageDirectory();
    }
    std::error_code ec;
    std::filesystem::current_path(real.dataDir, ec);
    if (ec) {
        *pError = "cannot enter " + real.dataDir + ": " + ec.message();
        return false;
    }
    SetCurrentDisc(real);
    return true;
}
