// Kernel and run-time library calls behind plain types (see Win32Runtime.h).

#include "platform/win32/Win32Runtime.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <direct.h>
#include <errno.h>
#include <process.h>

namespace win32 {

std::string ModulePath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameA(NULL, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0)
            return std::string();
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2); // truncated: try a larger buffer
    }
}

bool MoveReplacing(const char* from, const char* to) {
    if (::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING))
        return true;
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        errno = ENOENT;
        break;
    case ERROR_NOT_SAME_DEVICE:
        errno = EXDEV;
        break;
    default:
        errno = EACCES;
        break;
    }
    return false;
}

int ChangeDirectory(const char* path) {
    return ::_chdir(path);
}

std::string QuoteArgument(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos)
        return arg;
    // Backslashes are literal except before a quote, where each one and the
    // quote itself need escaping; the closing quote counts as one too.
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            out.append(2 * backslashes + 1, '\\');
        else
            out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    out += '"';
    return out;
}

intptr_t SpawnNoWait(const std::string& path, const std::vector<std::string>& argv) {
    if (path.empty() || argv.empty()) {
        errno = EINVAL;
        return -1;
    }
    // _spawnv joins its arguments with blanks as they stand.
    std::vector<std::string> quoted;
    quoted.reserve(argv.size());
    for (const std::string& a : argv)
        quoted.push_back(QuoteArgument(a));
    std::vector<const char*> args;
    args.reserve(quoted.size() + 1);
    for (const std::string& a : quoted)
        args.push_back(a.c_str());
    args.push_back(NULL);

    intptr_t handle = ::_spawnv(_P_NOWAIT, path.c_str(), args.data());
    if (handle == -1)
        return -1;
    HANDLE process = reinterpret_cast<HANDLE>(handle);
    DWORD id = ::GetProcessId(process);
    ::CloseHandle(process);
    return static_cast<intptr_t>(id);
}

} // namespace win32
