// The judging of a file by its first bytes (see FileKind.h). The type is
// asked before the file is opened, so a FIFO in a file's place is never
// opened and cannot block.

#include "platform/FileKind.h"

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

} // namespace

FileKind JudgeFile(const std::string& hostPath) {
    struct stat st;
    if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0)
        return FileKind::kMissing;
    if (S_ISDIR(st.st_mode))
        return FileKind::kDirectory;
    if (!S_ISREG(st.st_mode))
        return FileKind::kUnreadable;
    std::FILE* f = std::fopen(hostPath.c_str(), "rb");
    if (f == NULL)
        return FileKind::kUnreadable;
    unsigned char head[4] = {0, 0, 0, 0};
    size_t got = std::fread(head, 1, sizeof head, f);
    bool bReadError = std::ferror(f) != 0;
    std::fclose(f);
    if (bReadError)
        return FileKind::kUnreadable;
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
