// Runs a command line through the shell for tests of the command-line tools,
// capturing its standard output and exit status (standard error is kept
// apart in a file so that it can be checked too).
#pragma once

#include <string>

struct ProcessResult {
    int status = -1; // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::string& commandLine);

// `text` quoted for the shell.
std::string ShellQuote(const std::string& text);
