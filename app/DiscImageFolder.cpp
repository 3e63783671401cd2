// A disc image in place of the data directory (see DiscImageFolder.h).

#include "app/DiscImageFolder.h"

#include "app/DiscImageNotice.h"
#include "platform/DiscCache.h"
#include "platform/DiscImage.h"

#include <ostream>

namespace {

// Handles an image argument in one of two ways: deleting its unpacked copy, which ends the program
// whatever the outcome, or entering it in place, which lets the launcher go on if it succeeds. A
// failure of either puts one line on err and gives the usage status.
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
        // Finding nothing to delete is a success too, worded as "no unpacked copy of game.iso in
        // the cache".
        err << kProgram << ": "
            << (bRemoved ? "deleted the unpacked copy of " : "no unpacked copy of ") << image
            << (bRemoved ? "" : " in the cache") << "\n";
        return kExitOk;
    }
    std::string error;
    if (!EnterImageInPlace(image, &error)) {
        err << kProgram << ": " << error << "\n";
        ShowDiscImageNotice(error);
        return kExitUsage;
    }
    return std::nullopt;
}
