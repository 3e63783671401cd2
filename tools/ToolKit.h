// What every Brino tool shares: argument scanning, one-line errors on stderr
// with the tool's name, the exit codes, and JSON string escaping.
#pragma once

#include <string>
#include <vector>

namespace toolkit {

enum ExitCode {
    kExitOk = 0,       // everything as expected
    kExitProblems = 1, // the tool ran and found problems (or the operation failed)
    kExitUsage = 2     // bad arguments or unreadable input
};

// Command-line arguments: flags (--name), options with a value (--name VALUE
// or --name=VALUE) and positionals, in any order. "--" ends the options.
class Args {
public:
    // `valued` lists the options that take a value.
    Args(int argc, char** argv, const std::vector<std::string>& valued);

    bool Flag(const std::string& name) const;
    // The option's value, or `fallback` when absent.
    std::string Option(const std::string& name, const std::string& fallback = "") const;
    bool Has(const std::string& name) const;
    const std::vector<std::string>& Positionals() const { return m_positionals; }
    // Options given that are not in `known`; the first one, or empty.
    std::string Unknown(const std::vector<std::string>& known) const;
    // Set when an option that takes a value came last without one.
    const std::string& Error() const { return m_error; }

private:
    std::vector<std::pair<std::string, std::string>> m_options;
    std::vector<std::string> m_positionals;
    std::string m_error;
};

// Prints "tool: message" on stderr.
void PrintError(const std::string& tool, const std::string& message);

// Parses a non-negative decimal number that fits `max`; false otherwise.
bool ParseCount(const std::string& text, unsigned long max, unsigned long* pValue);

// `text` as a JSON string literal, quotes included. Bytes >= 0x80 are kept
// as \u00XX (the data is single-byte ANSI text, not UTF-8).
std::string JsonString(const std::string& text);

} // namespace toolkit
