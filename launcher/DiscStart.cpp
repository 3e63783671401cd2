// The disc made real for the hand-off (see DiscStart.h).

#include "launcher/DiscStart.h"

#include "platform/DiscCache.h"
#include "platform/DiscMount.h"
#include "platform/DosPath.h"
#include "platform/ImageDirectory.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <strings.h>
#include <system_error>

namespace {

const char* const kProgram = "brino";

// The in-image folder of the data, "" for the image's root.
std::string DataFolderInside(const DiscFolder& disc) {
    if (disc.dataDir.size() <= disc.discDir.size())
        return std::string();
    return disc.dataDir.substr(disc.discDir.size() + 1);
}

} // namespace

bool DiscReadInPlace() {
    const DiscFolder* disc = CurrentDisc();
    return disc != nullptr && disc->where == DiscFolder::kInImage && CurrentImage() != nullptr;
}

bool MakeDiscReal(const std::string& cacheDir, const std::function<void(double)>& progress,
                  std::string* pError) {
    if (!DiscReadInPlace())
        return true;
    const DiscFolder inPlace = *CurrentDisc();
    const std::string image = CurrentImagePath();
    const std::string inside = DataFolderInside(inPlace);
    const std::string probe = (inside.empty() ? std::string() : inside + "/") + "FILES/BRINO.INI";

    DiscFolder real;
    // The kernel mounts a plain image, not a cue sheet (its BIN holds raw
    // sectors).
    std::string ext = std::filesystem::path(image).extension().string();
    for (char& c : ext)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const bool bMountable = ext != ".cue";
    const std::string mount = bMountable ? MountDiscImage(image, probe) : std::string();
    if (!mount.empty()) {
        // Out of the image first, so the mount's names are the host's.
        LeaveImageDirectory();
        real.where = DiscFolder::kMounted;
        real.label = inPlace.label;
        real.discDir = mount;
        real.dataDir = inside.empty() ? mount : ResolveDosPath((mount + "/" + inside).c_str());
    } else {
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
