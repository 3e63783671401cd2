// What every Brino tool shares: its command line read by CLI11 under one set
// of conventions, one-line errors on stderr with the tool's name, the exit
// codes, and JSON output through nlohmann-json.
//
// Each tool prints its own --help text (CLI11 only notices the flag), and
// reads options that take a value as text so that it checks them itself
// and keeps its own messages. Unknown options are collected rather than
// thrown, so that the usage error names the first one in the tools' words.
#pragma once

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <string>

namespace toolkit {

enum ExitCode {
    kExitOk = 0,       // everything as expected
    kExitProblems = 1, // the tool ran and found problems (or the operation failed)
    kExitUsage = 2     // bad arguments or unreadable input
};

// What reading a command line came to.
enum class CommandLine {
    kRun,       // the arguments were read; go on
    kHelp,      // --help was given: print the help text, end with kExitOk
    kUsageError // *pError says what is wrong: report it, end with kExitUsage
};

// Sets `app` up as every tool reads its command line: "--help", options with
// a value as "--name VALUE" or "--name=VALUE" (given twice, the first value
// holds), "--" ending the options, and no "/name" options (on Windows a path
// may begin with a slash). Call it before adding options.
void UseToolConventions(CLI::App& app);

// Reads argv[1 .. argc) with `app` (set up by UseToolConventions). On a usage
// error, *pError gets one line such as "unknown option --x" or "too many
// arguments" (when a positional is left over); an unknown option close to
// one of `app`'s adds "(did you mean --json?)".
CommandLine ReadCommandLine(CLI::App& app, int argc, const char* const* argv, std::string* pError);

// Whether `path` ends in `extension` (".png"), in any case.
bool HasExtension(const std::string& path, const std::string& extension);

// Prints "tool: message" on stderr.
void PrintError(const std::string& tool, const std::string& message);

// Parses a non-negative decimal number that fits `max`; false otherwise.
bool ParseCount(const std::string& text, unsigned long max, unsigned long* pValue);

// Text from the data (single-byte ANSI, not UTF-8) as a JSON string: each
// byte is the character of the same number, so bytes >= 0x80 come out as
// \u00XX and nothing is lost or refused.
nlohmann::ordered_json AnsiJson(const std::string& text);

// `value` as the tools lay JSON out, ending in a newline: the outer object
// one member a line, arrays of numbers on one line ("[1,2]"), other arrays
// one element a line, objects inside arrays on one line ({"a": 1, "b": 2}).
// Non-ASCII characters are written as \u escapes.
std::string JsonText(const nlohmann::ordered_json& value);

} // namespace toolkit
