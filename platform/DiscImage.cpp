// What every build shares of DiscImage: the look-up by DOS path and the
// whole-file read (see DiscImage.h).

#include "platform/DiscImage.h"

#include <strings.h>
#include <sys/stat.h>

bool DiscImage::LooksLikeImage(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const DiscImage::Entry* DiscImage::Find(const std::string& dosPath) const {
    std::string path;
    for (char c : dosPath)
        path += c == '\\' ? '/' : c;
    // Drop "./", leading and doubled separators and a trailing one.
    std::string clean;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") {
            if (part == "..")
                return nullptr; // nothing lies above the root
            clean += clean.empty() ? part : "/" + part;
        }
        start = slash + 1;
    }
    if (clean.empty())
        return nullptr;
    const Entry* pFolded = nullptr;
    for (const Entry& e : Entries()) {
        if (e.path == clean)
            return &e;
        if (pFolded == nullptr && e.path.size() == clean.size() &&
            ::strcasecmp(e.path.c_str(), clean.c_str()) == 0)
            pFolded = &e;
    }
    return pFolded;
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
