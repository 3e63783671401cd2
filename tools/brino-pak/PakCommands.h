// brino-pak's subcommands. Each lives in its own file and is listed in the
// table in main.cpp; a new subcommand is one more file and one more row.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace pakcmd {

extern const char* const kTool; // "brino-pak", the prefix of every error

struct Command {
    const char* name;
    const char* usage;                 // arguments after the subcommand's name
    const char* summary;               // one line for the tool's --help
    const char* help;                  // the subcommand's own --help text, after its usage line
    int (*run)(int argc, char** argv); // argv[0] is the subcommand's name
};

int RunPack(int argc, char** argv);
int RunList(int argc, char** argv);
int RunExtract(int argc, char** argv);
int RunVerify(int argc, char** argv);
int RunBench(int argc, char** argv);

// Prints "usage: brino-pak NAME USAGE" and the help text on stdout.
void PrintCommandHelp(const Command& command);
// The command's table row, for its own --help and usage errors.
const Command& FindCommand(const std::string& name);

// Returned by ReadCommandArgs when the command goes on.
constexpr int kGoOn = -1;
// Reads the command's arguments (argv[0] is its name) with `app`, set up by
// the command with toolkit::UseToolConventions and then its options. --help prints the command's
// help and gives kExitOk; a usage error is reported and gives kExitUsage; otherwise kGoOn.
int ReadCommandArgs(const Command& command, CLI::App& app, int argc, char** argv);

// Reports a usage error with a pointer to --help; returns kExitUsage.
int UsageError(const std::string& command, const std::string& message);

// Parses --count N (1..65536); false after reporting a usage error.
bool ParseEntryCount(const std::string& command, const std::string& text, unsigned long* pCount);

} // namespace pakcmd
