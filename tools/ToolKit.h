// What every Brino tool shares beyond its command line (read as every
// program reads it: platform/CommandLineReader.h, with the exit statuses of
// platform/ExitStatus.h): one-line errors on stderr with the tool's name,
// and JSON output through nlohmann-json.
#pragma once

#include "platform/ExitStatus.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace toolkit {

// Whether `path` ends in `extension` (".png"), in any case.
bool HasExtension(const std::string& path, const std::string& extension);

// Prints "tool: message" on stderr, its control characters escaped.
void PrintError(const std::string& tool, const std::string& message);

// The tools collect what is wrong as a list of lines, each naming where
// (the launcher's readers fill the same kind of list). A run with problems
// ends with kExitFailed, one without with kExitOk.
using Problems = std::vector<std::string>;
int StatusFor(const Problems& problems);

// Prints each warning as "tool: warning: W", then each problem as
// "tool: P", on stderr; returns StatusFor(problems).
int ReportProblems(const std::string& tool, const Problems& problems,
                   const Problems& warnings = {});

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
