// DOS paths on POSIX: backslashes become slashes, and a component that
// does not exist as written is matched ignoring ASCII case (the smallest
// such name when several match, so the choice does not depend on the
// directory's order). A component with bytes beyond ASCII is also tried as
// the data's code page reads it, in UTF-8 (CodePage.h), as written and then
// ignoring case in any script: "\xDCber uns.htm" from a Windows-1252 INI
// finds "Über uns.htm" and "über uns.htm". While a disc image is the current
// directory, relative paths are matched in it (ImageDirectory.h).

#include "platform/DosPath.h"

#include "platform/CodePage.h"
#include "platform/ImageDirectory.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

bool HasHighBytes(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The entry of `dir` that equals `name` ignoring ASCII case, or else one
// that equals `hostName` (the name read in the data's code page) ignoring
// case in any script; empty if none.
std::string FindFolded(const std::string& dir, const std::string& name,
                       const std::string& hostName) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == NULL)
        return std::string();
    std::string best;
    std::string bestHost;
    while (struct dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            if (best.empty() || best > e->d_name)
                best = e->d_name;
        } else if (!hostName.empty() && HostNamesEqualFolded(e->d_name, hostName)) {
            if (bestHost.empty() || bestHost > e->d_name)
                bestHost = e->d_name;
        }
    }
    ::closedir(d);
    return best.empty() ? bestHost : best;
}

} // namespace

std::string ResolveDosPath(const char* lpszPath) {
    std::string path = lpszPath ? lpszPath : "";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // Inside the disc image in use, the image's own names are matched.
    std::string inImage;
    if (!path.empty() && ResolveInImage(path, &inImage))
        return inImage;
    if (path.empty() || Exists(path))
        return path;

    std::vector<std::string> parts;
    size_t start = 0;
    std::string out;
    if (path[0] == '/') {
        out = "/";
        start = 1;
    }
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }

    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string exact = Join(out, part);
        if (part == "." || part == ".." || Exists(exact)) {
            out = exact;
            continue;
        }
        // Beyond ASCII: the name as the data's code page reads it, exactly
        // as written first.
        const std::string hostPart = HasHighBytes(part) ? DataTextToHost(part) : std::string();
        if (!hostPart.empty() && hostPart != part && Exists(Join(out, hostPart))) {
            out = Join(out, hostPart);
            continue;
        }
        std::string folded = FindFolded(out, part, hostPart);
        if (folded.empty()) {
            // Nothing matches: keep the rest as written.
            for (; i < parts.size(); ++i)
                out = Join(out, parts[i]);
            break;
        }
        out = Join(out, folded);
    }
    if (path.back() == '/' && !out.empty() && out.back() != '/')
        out += '/';
    return out;
}
