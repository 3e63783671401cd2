// What every build shares of DiscImage: the look-up by DOS path and the
// whole-file read (see DiscImage.h).

#include "platform/DiscImage.h"

#include "platform/CodePage.h"

#include <strings.h>
#include <sys/stat.h>

bool DiscImage::LooksLikeImage(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// PATH as '/'-separated components without "." or empty ones; false when
// it climbs above the root ("..").
bool CleanPath(const std::string& dosPath, std::string* pClean) {
    std::string path;
    for (char c : dosPath)
        path += c == '\\' ? '/' : c;
    pClean->clear();
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") {
            if (part == "..")
                return false; // nothing lies above the root
            *pClean += pClean->empty() ? part : "/" + part;
        }
        start = slash + 1;
    }
    return true;
}

bool HasHighBytes(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

} // namespace

const DiscImage::Entry* DiscImage::Find(const std::string& dosPath) const {
    std::string clean;
    if (!CleanPath(dosPath, &clean) || clean.empty())
        return nullptr;
    const Entry* pFolded = nullptr;
    for (const Entry& e : Entries()) {
        if (e.path == clean)
            return &e;
        if (pFolded == nullptr && e.path.size() == clean.size() &&
            ::strcasecmp(e.path.c_str(), clean.c_str()) == 0)
            pFolded = &e;
    }
    if (pFolded != nullptr || !HasHighBytes(clean))
        return pFolded;
    // Beyond ASCII: the name as the data's code page reads it, in UTF-8 as
    // the image's Joliet and Rock Ridge names are.
    const std::string host = DataTextToHost(clean);
    if (host.empty() || host == clean)
        return nullptr;
    for (const Entry& e : Entries()) {
        if (e.path == host)
            return &e;
        if (pFolded == nullptr && HostNamesEqualFolded(e.path, host))
            pFolded = &e;
    }
    return pFolded;
}

std::string DiscImage::DataFolder() const {
    if (Find("FILES\\BRINO.INI") != nullptr)
        return "";
    std::string found;
    for (const Entry& e : Entries()) {
        if (!e.bDirectory || e.path.find('/') != std::string::npos)
            continue;
        const Entry* ini = Find(e.path + "/FILES/BRINO.INI");
        if (ini != nullptr && !ini->bDirectory) {
            if (!found.empty())
                return "";
            found = e.path;
        }
    }
    return found;
}

bool DiscImage::ReadAll(const Entry& entry, std::vector<uint8_t>* pBytes,
                        std::string* pError) const {
    pBytes->clear();
    pBytes->reserve(entry.size);
    return ReadFile(
        entry,
        [pBytes](const uint8_t* p, size_t n) {
            pBytes->insert(pBytes->end(), p, p + n);
            return true;
        },
        pError);
}
