// Disc images unpacked into the user's cache (see DiscCache.h).

#include "platform/DiscCache.h"

#include "platform/DiscImage.h"
#include "platform/ImageDirectory.h"
#include "platform/ProcessLife.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <strings.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Turns a disc image into an ordinary folder below a cache root, or makes the image itself the
// current directory. PrepareDiscFolder opens the image, derives a folder name from its label and a
// key, and returns early when that folder exists; otherwise Unpack fills a work folder that a
// rename moves into place. ForgetDiscFolder derives the same name to delete the folder.
// EnterImageInPlace unpacks nothing and records the disc in the single current-disc slot, which
// PrepareDiscFolder leaves alone.
const char* const kPartial = ".partial-";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// 64-bit FNV-1a; the unsigned product wraps modulo 2^64 by design. Changing it renames every cache
// folder, so discs already unpacked would not be found again.
uint64_t Fnv1a(const std::string& text, uint64_t hash = 1469598103934665603ull) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The canonical path gives a relative name or a symbolic link the same key as the image itself.
// Newlines keep the fields apart: size 12 with time 3 differs from size 1 with time 23.
std::string FileIdentity(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const uintmax_t size = fs::file_size(path, ec);
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    return absolute.string() + '\n' + std::to_string(size) + '\n' + std::to_string(time) + '\n';
}

// A folder name: the label's letters, digits, '-' and '_' (at most 32),
// then the key.
std::string FolderName(const DiscImage& disc, const std::string& image) {
    std::string identity = FileIdentity(image);
    // When the data lies in a second file, as with a cue sheet, its identity joins the key, so
    // replacing that file alone also leads to a new folder.
    if (disc.DataFile() != image)
        identity += FileIdentity(disc.DataFile());
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(Fnv1a(identity)));
    std::string name;
    for (char c : disc.VolumeLabel()) {
        if (name.size() >= 32)
            break;
        // Works byte by byte: the label "MY DISC" becomes "MY_DISC-" and sixteen hex digits, and
        // an empty label becomes "disc-" and the digits.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return (name.empty() ? std::string("disc") : name) + "-" + key;
}

std::string Root(const std::string& cacheRoot) {
    return cacheRoot.empty() ? DefaultDiscCacheRoot() : cacheRoot;
}

// Whether P lies inside ROOT, both made absolute and normal.
bool Inside(const fs::path& root, const fs::path& p) {
    // Compares whole path components, so /a/bc is not inside /a/b, though a plain text prefix
    // would match. Normalising is lexical: ".." is folded without looking at the disk. The root
    // counts as inside itself.
    const fs::path r = root.lexically_normal();
    const fs::path q = p.lexically_normal();
    auto ri = r.begin();
    auto qi = q.begin();
    for (; ri != r.end(); ++ri, ++qi) {
        if (ri->empty() && std::next(ri) == r.end())
            break; // a trailing separator
        if (qi == q.end() || *ri != *qi)
            return false;
    }
    return true;
}

// Removes the work folders of FOLDER whose process has ended.
void RemoveStaleWork(const fs::path& root, const std::string& folder) {
    std::error_code ec;
    // The prefix holds this image's own key, so work folders of other images are left alone.
    const std::string prefix = folder + kPartial;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // "NAME.partial-4321" gives 4321; a tail without digits gives 0 and is skipped. The folder
        // of a running process stays, since it may still be unpacking into it.
        const unsigned long pid = std::strtoul(name.c_str() + prefix.size(), nullptr, 10);
        if (pid != 0 && ProcessHasEnded(pid)) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

std::string Megabytes(uint64_t bytes) {
    char text[32];
    // Decimal megabytes: 650,000,000 bytes reads "650.0 MB".
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    return text;
}

bool Unpack(const DiscImage& disc, const fs::path& work, const DiscProgress& progress,
            std::string* pError) {
    uint64_t total = 0;
    for (const DiscImage::Entry& e : disc.Entries())
        if (!e.bDirectory && !e.bLink)
            total += e.size;
    std::error_code ec;
    const fs::space_info space = fs::space(work, ec);
    // Asks for 1 MiB beyond the files' own bytes. If the free space cannot be found out, the
    // unpack goes on and a failed write stops it instead.
    if (!ec && space.available < total + (1u << 20)) {
        *pError = "the disc needs " + Megabytes(total) + " and the cache's disk has " +
                  Megabytes(space.available) + " free";
        return false;
    }
    uint64_t done = 0;
    std::vector<char> failed;
    for (const DiscImage::Entry& e : disc.Entries()) {
        if (e.bLink)
            continue; // links could lead anywhere: not made
        const fs::path target = work / fs::u8path(e.path);
        // Checked after joining, because an absolute e.path would replace work altogether, and
        // before anything is created. With work /c/w, the entry "a/../../b" normalises to /c/b and
        // is refused.
        if (!Inside(work, target)) {
            *pError = "the disc names a file outside its folder: " + e.path;
            return false;
        }
        if (e.bDirectory) {
            fs::create_directories(target, ec);
            if (ec) {
                *pError = "cannot make " + target.string() + ": " + ec.message();
                return false;
            }
            continue;
        }
        // Makes missing parents, so a file need not follow its directory's entry. An error here
        // surfaces as the failed open just below.
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) {
            *pError = "cannot write " + target.string();
            return false;
        }
        std::string readError;
        const bool ok = disc.ReadFile(
            e,
            [&](const uint8_t* p, size_t n) {
                out.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
                done += n;
                if (progress)
                    progress(done, total);
                return static_cast<bool>(out);
            },
            &readError);
        // Closing flushes the last buffered bytes, so a late write error shows only now. It is
        // tested before ok so that a full disk is reported as a write failure, not as a read
        // error.
        out.close();
        if (!out) {
            *pError = "cannot write " + target.string() + " (is the cache's disk full?)";
            return false;
        }
        if (!ok) {
            *pError = readError;
            return false;
        }
        // Read-only as on the disc; programs stay executable.
        fs::perms mode = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        if (e.bExecutable)
            mode |= fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        // Comes after writing, since a read-only file could not be opened for output. Failing to
        // set the mode does not fail the unpack.
        fs::permissions(target, mode, ec);
    }
    if (progress)
        progress(total, total);
    return true;
}

std::unique_ptr<DiscImage> OpenImage(const std::string& image, std::string* pError) {
    std::string error;
    std::unique_ptr<DiscImage> disc = DiscImage::Open(image, &error);
    if (!disc)
        *pError = "cannot read the disc image " + image + ": " + error;
    return disc;
}

} // namespace

std::string DefaultDiscCacheRoot() {
    std::string base = Env("XDG_CACHE_HOME");
    if (base.empty() && !Env("HOME").empty())
        base = Env("HOME") + "/.cache";
    if (base.empty())
        base = Env("LOCALAPPDATA");
    if (base.empty())
        base = fs::temp_directory_path().string();
    return base + "/brino/discs";
}

bool PrepareDiscFolder(const std::string& image, const std::string& cacheRoot,
                       const DiscProgress& progress, DiscFolder* pFolder, std::string* pError) {
    // The image is opened even when its folder exists: the label and data folder come from the
    // disc, not from the cache.
    std::unique_ptr<DiscImage> disc = OpenImage(image, pError);
    if (!disc)
        return false;
    const fs::path root = fs::absolute(Root(cacheRoot));
    const std::string folder = FolderName(*disc, image);
    const fs::path final = root / folder;
    DiscFolder result;
    result.label = disc->VolumeLabel();
    result.discDir = final.string();
    const std::string inside = disc->DataFolder();
    result.dataDir = inside.empty() ? result.discDir : (final / fs::u8path(inside)).string();

    std::error_code ec;
    // This code gives a folder its final name only by the rename below, so its existence marks a
    // finished unpack.
    if (fs::is_directory(final, ec)) {
        result.bReused = true;
        *pFolder = result;
        return true;
    }
    fs::create_directories(root, ec);
    if (ec) {
        *pError = "cannot make the cache folder " + root.string() + ": " + ec.message();
        return false;
    }
    RemoveStaleWork(root, folder);
    // Placed beside the final folder because a rename cannot cross file systems.
    const fs::path work = root / (folder + kPartial + std::to_string(CurrentProcessId()));
    // An earlier process with the same number may have left this folder, and create_directory
    // would accept it with its old files in it.
    fs::remove_all(work, ec);
    fs::create_directory(work, ec);
    if (ec) {
        *pError = "cannot make " + work.string() + ": " + ec.message();
        return false;
    }
    std::string error;
    bool ok = Unpack(*disc, work, progress, &error);
    if (ok) {
        fs::rename(work, final, ec);
        // Another run may have finished the same disc first: that one is as good.
        if (ec && !fs::is_directory(final)) {
            error = "cannot move " + work.string() + " into place: " + ec.message();
            ok = false;
        }
    }
    // When another run won the rename, ok is still true but ec is set: this copy is deleted and
    // the caller gets the other run's folder, with bReused false.
    if (!ok || ec) {
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }
    if (!ok) {
        *pError = "cannot unpack the disc image " + image + " into " + root.string() + ": " + error;
        return false;
    }
    *pFolder = result;
    return true;
}

bool EnterImageInPlace(const std::string& image, std::string* pError) {
    std::unique_ptr<DiscImage> disc = OpenImage(image, pError);
    if (!disc)
        return false;
    // Folder and label must be read before disc is moved from below, which leaves it null.
    const std::string inside = disc->DataFolder();
    DiscFolder current;
    current.label = disc->VolumeLabel();
    current.where = DiscFolder::kInImage;
    EnterImageDirectory(std::shared_ptr<const DiscImage>(std::move(disc)), image, inside);
    current.discDir = CurrentImagePath();
    current.dataDir = inside.empty() ? current.discDir : current.discDir + "/" + inside;
    SetCurrentDisc(current);
    return true;
}

bool ForgetDiscFolder(const std::string& image, const std::string& cacheRoot, bool* pRemoved,
                      std::string* pError) {
    *pRemoved = false;
    std::unique_ptr<DiscImage> disc = OpenImage(image, pError);
    if (!disc)
        return false;
    const fs::path root = fs::absolute(Root(cacheRoot));
    // The name follows the image's present path, size and time. If these changed since the unpack,
    // the old folder is not found, and the call succeeds with *pRemoved false.
    const fs::path final = root / FolderName(*disc, image);
    std::error_code ec;
    if (!fs::exists(final, ec))
        return true;
    fs::remove_all(final, ec);
    if (ec) {
        *pError = "cannot remove " + final.string() + ": " + ec.message();
        return false;
    }
    *pRemoved = true;
    return true;
}

namespace {
// Null stands for an ordinary data directory.
std::unique_ptr<DiscFolder> g_currentDisc;
} // namespace

void SetCurrentDisc(const DiscFolder& folder) {
    // Keeps its own copy, so the caller's folder may go away. A pointer taken from CurrentDisc
    // earlier dangles after this call or ForgetCurrentDisc.
    g_currentDisc.reset(new DiscFolder(folder));
}

const DiscFolder* CurrentDisc() {
    return g_currentDisc.get();
}

void ForgetCurrentDisc() {
    g_currentDisc.reset();
}

DiscProgress StderrDiscProgress(const std::string& program, const std::string& label) {
    using Clock = std::chrono::steady_clock;
    // A std::function can be copied, and the lambda's captures are const; shared pointers let it
    // update the state and all copies draw one bar.
    auto start = std::make_shared<Clock::time_point>(Clock::now());
    auto shown = std::make_shared<int>(-1);
    return [=](uint64_t done, uint64_t total) {
        const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
        // Until a bar has been drawn, reports within the first half second and the final one print
        // nothing. Once drawn, it runs on to its end.
        if (*shown < 0 && (done == total || Clock::now() - *start < std::chrono::milliseconds(500)))
            return; // quick: no bar at all
        if (percent == *shown)
            return;
        *shown = percent;
        const int width = 30;
        // Integer division rounds down: 50 percent fills 15 of the 30 places, 33 percent fills 9.
        // The carriage return redraws the same line.
        const int filled = percent * width / 100;
        std::fprintf(stderr, "\r%s: unpacking %s [%s%s] %3d%%", program.c_str(),
                     label.empty() ? "the disc" : label.c_str(), std::string(filled, '#').c_str(),
                     std::string(width - filled, ' ').c_str(), percent);
        if (done == total)
            std::fprintf(stderr, "\n");
        std::fflush(stderr);
    };
}
