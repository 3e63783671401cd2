#include "platform/DirectoryPlace.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

bool CopyOwner(const std::string&, const std::string&) {
    return true;
}

bool IsMountPoint(const std::string& dir) {
    // The volume's own path, with its trailing backslash, for a drive's root
    // or a folder a volume is mounted on.
    char volume[MAX_PATH + 1];
    if (!::GetVolumePathNameA(dir.c_str(), volume, sizeof volume))
        return false;
    std::string d = dir;
    for (char& c : d)
        if (c == '/')
            c = '\\';
    if (d.empty() || d.back() != '\\')
        d += '\\';
    return ::lstrcmpiA(d.c_str(), volume) == 0;
}
