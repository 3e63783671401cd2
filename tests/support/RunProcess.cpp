/*
 * Runs a shell command line for a test, taking standard output through a popen pipe and standard
 * error through a file in a temporary directory that lives only for the call.
 */
#include "tests/support/RunProcess.h"

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <sys/wait.h>

ProcessResult RunProcess(const std::string& commandLine) {
    ProcessResult r;
    TempDir dir;
    std::string errFile = dir / "stderr";
    FILE* p = ::popen((commandLine + " 2>" + ShellQuote(errFile)).c_str(), "r");
    if (p == nullptr)
        return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadFileBytes(errFile);
    return r;
}

std::string ShellQuote(const std::string& text) {
    std::string s = "'";
    // A quote in the text closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : text)
        s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}
