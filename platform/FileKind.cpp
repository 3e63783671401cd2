// The judging of a file by its first bytes (see FileKind.h). The type is
// asked before the file is opened, so a FIFO in a file's place is never
// opened and cannot block.

#include "platform/FileKind.h"

#include "platform/ImageDirectory.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Whether the file name in `path` ends in `ext` (lower case, dot
// included), ignoring ASCII case.
bool HasExtension(const std::string& path, const char* ext) {
    size_t n = std::strlen(ext);
    size_t sep = path.find_last_of("/\\");
    size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    if (path.size() < nameStart + n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != ext[i])
            return false;
    }
    return true;
}

// Reads up to 4 bytes from the start of the file into HEAD: the count, or
// -1 when it cannot be read.
long ReadHead(const std::string& hostPath, unsigned char* head) {
    const DiscImage::Entry* pEntry = nullptr;
    if (FindInImage(hostPath, &pEntry) == ImagePlace::kEntry) {
        std::shared_ptr<const DiscImage> disc = CurrentImage();
        return disc ? disc->ReadAt(*pEntry, 0, head, 4) : -1;
    }
    std::FILE* f = std::fopen(hostPath.c_str(), "rb");
    if (f == NULL)
        return -1;
    size_t got = std::fread(head, 1, 4, f);
    bool bReadError = std::ferror(f) != 0;
    std::fclose(f);
    return bReadError ? -1 : static_cast<long>(got);
}

} // namespace

FileKind JudgeFile(const std::string& hostPath) {
    struct stat st;
    if (hostPath.empty() || StatDataPath(hostPath, &st) != 0)
        return FileKind::kMissing;
    if (S_ISDIR(st.st_mode))
        return FileKind::kDirectory;
    if (!S_ISREG(st.st_mode))
        return FileKind::kUnreadable;
    unsigned char head[4] = {0, 0, 0, 0};
    const long nHead = ReadHead(hostPath, head);
    if (nHead < 0)
        return FileKind::kUnreadable;
    const size_t got = static_cast<size_t>(nHead);
    if (got == 4 && std::memcmp(head,
                                "\x7f"
                                "ELF",
                                4) == 0)
        return FileKind::kNativeProgram;
    if (got >= 2 && head[0] == '#' && head[1] == '!')
        return FileKind::kNativeProgram;
    if (got >= 2 && head[0] == 'M' && head[1] == 'Z')
        return FileKind::kWindowsProgram;
    if (HasExtension(hostPath, ".bat") || HasExtension(hostPath, ".cmd"))
        return FileKind::kWindowsProgram;
    return FileKind::kDocument;
}
