// brino-pak's subcommands. Each lives in its own file and is listed in the
// table in main.cpp; a new subcommand is one more file and one more row.
#pragma once

#include "platform/CommandLineReader.h"

#include <string>

namespace pakcmd {

extern const char* const kTool; // "brino-pak", the prefix of every error

struct Command {
    const char* name;
    const char* summary;               // one line for the tool's help and the command's own
    const char* notes;                 // the command's help after its options
    int (*run)(int argc, char** argv); // argv[0] is the subcommand's name
};

int RunPack(int argc, char** argv);
int RunList(int argc, char** argv);
int RunExtract(int argc, char** argv);
int RunVerify(int argc, char** argv);
int RunBench(int argc, char** argv);

// The command's table row.
const Command& FindCommand(const std::string& name);

// The reader of the command `name`'s arguments: its help is the row's
// summary and notes with the options the command adds.
class CommandLine : public CommandLineReader {
public:
    explicit CommandLine(const char* name);
};

// Parses --count N (1..65536); else reports a usage error on `line` and
// gives its status.
EarlyExit ParseEntryCount(const CommandLineReader& line, const std::string& text,
                          unsigned long* pCount);

} // namespace pakcmd
