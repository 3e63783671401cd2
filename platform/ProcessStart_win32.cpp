// Starting a program that outlives its starter, on Windows: the run-time
// library's _spawnv in _P_NOWAIT mode. The process handle is closed at once
// and the program's id returned. _spawnv joins its arguments with blanks as
// they stand, so arguments holding blanks or quotes are quoted such that the
// program's own start-up code splits its command line back into exactly
// `argv`.

#include "platform/ProcessStart.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <errno.h>
#include <process.h>

namespace {

// `arg` as one argument of a command line, quoted only when needed.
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

} // namespace

intptr_t StartDetachedProcess(const std::string& hostPath, const std::vector<std::string>& argv) {
    if (hostPath.empty() || argv.empty()) {
        errno = EINVAL;
        return -1;
    }
    std::vector<std::string> quoted;
    quoted.reserve(argv.size());
    for (const std::string& a : argv)
        quoted.push_back(QuoteArgument(a));
    std::vector<const char*> args;
    args.reserve(quoted.size() + 1);
    for (const std::string& a : quoted)
        args.push_back(a.c_str());
    args.push_back(NULL);

    intptr_t handle = ::_spawnv(_P_NOWAIT, hostPath.c_str(), args.data());
    if (handle == -1)
        return -1;
    HANDLE process = reinterpret_cast<HANDLE>(handle);
    DWORD id = ::GetProcessId(process);
    ::CloseHandle(process);
    return static_cast<intptr_t>(id);
}
