// The current directory inside a disc image (see ImageDirectory.h).

#include "platform/ImageDirectory.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace {

struct State {
    std::shared_ptr<const DiscImage> disc;
    std::string imagePath; // absolute, normal, no trailing separator
    std::string folder;    // the current folder inside, "" for the root
    // Sends relative paths to the image while set; absolute paths below imagePath reach it
    // whatever this holds, as long as disc is set.
    bool bInside = false;
    // Taken once on entry and lent to every image file StatDataPath answers for; all zero when
    // that stat call failed.
    struct stat imageStat {};
};

// Written by the launcher's thread only, read by loaders on others: the
// lock keeps a reader from seeing half a change. Held only to copy the
// state, so a spin is enough (the Windows cross build has no std::mutex).
std::atomic_flag g_busy = ATOMIC_FLAG_INIT;
State g_state;

// Holds g_busy for one scope. The flag is not recursive: code that holds a Locked must not call
// Snapshot or another function that locks, or it spins forever on itself.
class Locked {
public:
    Locked() {
        while (g_busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Locked() { g_busy.clear(std::memory_order_release); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// Copies the state so that lookups can run without the lock. The copy shares ownership of disc, so
// a lookup under way keeps its image even if LeaveImageDirectory runs meanwhile.
State Snapshot() {
    Locked lock;
    return g_state;
}

// The path inside the image HOSTPATH names, or false when it is not below
// the image.
bool InnerPath(const State& s, const std::string& hostPath, std::string* pInner) {
    if (!s.disc || hostPath.compare(0, s.imagePath.size(), s.imagePath) != 0)
        return false;
    if (hostPath.size() == s.imagePath.size()) {
        pInner->clear();
        return true;
    }
    // A matching prefix is not enough: with the image /d/game.iso, the path /d/game.iso2 gets this
    // far and is refused because '2' stands where '/' must. The index is in range, since equal
    // lengths returned above.
    if (hostPath[s.imagePath.size()] != '/')
        return false;
    *pInner = hostPath.substr(s.imagePath.size() + 1);
    return true;
}

// Joins a relative '/'-path to FOLDER, folding "." and ".."; false when it
// climbs above the image's root.
bool JoinInside(const std::string& folder, const std::string& path, std::string* pOut) {
    // With folder A/B, the path ../C.INI first cuts this to A, then makes it A/C.INI. Empty parts
    // are skipped, so doubled and trailing slashes vanish and an empty path yields the folder
    // itself. *pOut is written only on success.
    std::string out = folder;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (out.empty())
                return false;
            const size_t up = out.rfind('/');
            out = up == std::string::npos ? std::string() : out.substr(0, up);
        } else if (!part.empty() && part != ".") {
            out += out.empty() ? part : "/" + part;
        }
        start = slash + 1;
    }
    *pOut = out;
    return true;
}

// Looks INNER up from the image's root, whatever the current folder. *ppEntry is non-null only for
// kEntry, so callers must test the place before using it.
ImagePlace Place(const State& s, const std::string& inner, const DiscImage::Entry** ppEntry) {
    *ppEntry = nullptr;
    std::string clean;
    // InnerPath passes dots through as written, so they are folded here.
    if (!JoinInside("", inner, &clean))
        return ImagePlace::kMissing;
    if (clean.empty())
        return ImagePlace::kRoot;
    const DiscImage::Entry* e = s.disc->Find(clean);
    if (e == nullptr || e->bLink)
        return ImagePlace::kMissing;
    *ppEntry = e;
    return ImagePlace::kEntry;
}

} // namespace

void EnterImageDirectory(std::shared_ptr<const DiscImage> disc, const std::string& imagePath,
                         const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string absolute = fs::absolute(imagePath, ec).lexically_normal().string();
    if (ec)
        absolute = imagePath;
    // lexically_normal keeps a trailing slash. With one left on, InnerPath would look for the
    // separator one character too far and refuse the image's files.
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    // Filled in, stat call included, before the lock is taken, so readers do not spin through
    // file-system work.
    State s;
    s.disc = std::move(disc);
    s.imagePath = absolute;
    s.folder = folder;
    s.bInside = true;
    if (::stat(s.imagePath.c_str(), &s.imageStat) != 0)
        s.imageStat = {};
    Locked lock;
    g_state = s;
}

void LeaveImageDirectory() {
    Locked lock;
    g_state = State();
}

bool InImageDirectory() {
    Locked lock;
    return g_state.disc && g_state.bInside;
}

std::shared_ptr<const DiscImage> CurrentImage() {
    Locked lock;
    return g_state.disc;
}

std::string CurrentImagePath() {
    Locked lock;
    return g_state.imagePath;
}

ImagePlace FindInImage(const std::string& hostPath, const DiscImage::Entry** ppEntry) {
    *ppEntry = nullptr;
    const State s = Snapshot();
    std::string inner;
    if (!InnerPath(s, hostPath, &inner))
        return ImagePlace::kNotInImage;
    return Place(s, inner, ppEntry);
}

bool ResolveInImage(const std::string& path, std::string* pHost) {
    const State s = Snapshot();
    if (!s.disc)
        return false;
    std::string inner;
    if (!path.empty() && path[0] == '/') {
        if (!InnerPath(s, path, &inner))
            return false;
    } else if (s.bInside) {
        if (!JoinInside(s.folder, path, &inner)) {
            // Above the image's root: a name that matches nothing.
            *pHost = s.imagePath + "/../" + path;
            // When this name comes back through InnerPath and Place, its leading ".." fails in
            // JoinInside again, so StatDataPath answers ENOENT.
            return true;
        }
    } else {
        return false;
    }
    const DiscImage::Entry* e = nullptr;
    const ImagePlace place = Place(s, inner, &e);
    std::string found = inner;
    // The entry's own path replaces the one asked for, so the result carries the image's spelling
    // with dots folded.
    if (place == ImagePlace::kEntry)
        found = e->path;
    else if (place == ImagePlace::kRoot)
        found.clear();
    *pHost = found.empty() ? s.imagePath : s.imagePath + "/" + found;
    // Folding and e->path drop a trailing slash, so it is put back; the root stays the bare image
    // path.
    if (!path.empty() && path.back() == '/' && !found.empty())
        *pHost += '/';
    return true;
}

int StatDataPath(const std::string& hostPath, struct stat* pSt) {
    const State s = Snapshot();
    std::string inner;
    if (!InnerPath(s, hostPath, &inner))
        return ::stat(hostPath.c_str(), pSt);
    const DiscImage::Entry* e = nullptr;
    const ImagePlace place = Place(s, inner, &e);
    if (place == ImagePlace::kMissing) {
        errno = ENOENT;
        return -1;
    }
    *pSt = s.imageStat;
    pSt->st_nlink = 1;
    // The root must be tested first: its e is null.
    if (place == ImagePlace::kRoot || e->bDirectory) {
        pSt->st_mode = S_IFDIR | 0555;
        pSt->st_size = 0;
    } else {
        pSt->st_mode = S_IFREG | (e->bExecutable ? 0555 : 0444);
        pSt->st_size = static_cast<off_t>(e->size);
    }
    // The file's first sector tells files of one image apart; one past it,
    // so that the root is never 0.
    pSt->st_ino = static_cast<decltype(pSt->st_ino)>(place == ImagePlace::kRoot ? 1 : e->lsn + 2);
    return 0;
}

int AccessDataPath(const std::string& hostPath, int mode) {
    const State s = Snapshot();
    std::string inner;
    if (!InnerPath(s, hostPath, &inner))
        return ::access(hostPath.c_str(), mode);
    struct stat st;
    // Runs first so that a missing name gives ENOENT even when write access is asked for. It takes
    // its own snapshot, which works because no lock is held here.
    if (StatDataPath(hostPath, &st) != 0)
        return -1;
    if (mode & W_OK) {
        errno = EROFS;
        return -1;
    }
    if ((mode & X_OK) && !(st.st_mode & S_IXUSR)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

int ChangeImageDirectory(const std::string& hostPath) {
    Locked lock;
    std::string inner;
    // Works on g_state itself under one lock, so that the check and the change are a single step;
    // Snapshot would wait for the lock already held. A failure leaves the current folder as it
    // was.
    if (!InnerPath(g_state, hostPath, &inner))
        return 1;
    const DiscImage::Entry* e = nullptr;
    const ImagePlace place = Place(g_state, inner, &e);
    if (place == ImagePlace::kMissing) {
        errno = ENOENT;
        return -1;
    }
    if (place == ImagePlace::kEntry && !e->bDirectory) {
        errno = ENOTDIR;
        return -1;
    }
    g_state.folder = place == ImagePlace::kRoot ? std::string() : e->path;
    g_state.bInside = true;
    return 0;
}

// Keeps disc and imagePath, so that ChangeImageDirectory can enter the image again by an absolute
// path.
void LeftImageDirectory() {
    Locked lock;
    g_state.bInside = false;
}
