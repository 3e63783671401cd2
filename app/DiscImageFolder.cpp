// A disc image in place of the data directory (see DiscImageFolder.h).

#include "app/DiscImageFolder.h"

#include "app/DiscImageNotice.h"
#include "platform/DiscCache.h"
#include "platform/DiscImage.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace {

const char* const kProgram = "brino";

} // namespace

bool IsDiscImage(const std::string& path) {
    return DiscImage::LooksLikeImage(path);
}

EarlyExit EnterDiscImage(const std::string& image, const std::string& cacheDir, bool bForget,
                         std::ostream& err) {
    if (bForget) {
        if (image.empty()) {
            err << kProgram << ": --forget needs the disc image whose copy to delete\n";
            return kExitUsage;
        }
        bool bRemoved = false;
        std::string error;
        if (!ForgetDiscFolder(image, cacheDir, &bRemoved, &error)) {
            err << kProgram << ": " << error << "\n";
            return kExitUsage;
        }
        err << kProgram << ": "
            << (bRemoved ? "deleted the unpacked copy of " : "no unpacked copy of ") << image
            << (bRemoved ? "" : " in the cache") << "\n";
        return kExitOk;
    }
    DiscFolder folder;
    std::string error;
    if (!PrepareDiscFolder(image, cacheDir, StderrDiscProgress(kProgram, image), &folder, &error)) {
        err << kProgram << ": " << error << "\n";
        ShowDiscImageNotice(error);
        // An image that cannot be read is a usage error, as a DIR that
        // cannot be entered; a cache that cannot be written is not.
        return error.find("cannot read the disc image") == 0 ? kExitUsage : kExitFailed;
    }
    SetCurrentDisc(folder);
    std::error_code ec;
    std::filesystem::current_path(folder.dataDir, ec);
    if (ec) {
        err << kProgram << ": cannot enter " << folder.dataDir << ": " << ec.message() << "\n";
        return kExitFailed;
    }
    return std::nullopt;
}
