// How brino and its tools read their command lines, with CLI11: the one
// place that decides what --help looks like, what a mistake says and which
// status each ends with.
//
// A program (or one command of a tool) makes a reader, adds its options,
// arguments and commands to App() with a description each, and calls Read:
//
//   CommandLineReader line("brino-check", "Checks a data directory ...");
//   line.App().add_flag("--json", json, "print one JSON object instead of text");
//   if (EarlyExit end = line.Read(argc, argv, std::cout, std::cerr))
//       return *end;
//
// The convention:
// - "-h" or "--help" prints the help on standard output and ends with 0.
//   The help is made from the option table: a usage line naming every
//   option and argument, the description, the arguments, the options and
//   the commands with their descriptions, then the notes and the exit
//   statuses. Nothing in it is written by hand twice.
// - "--version" (programs, not commands) prints "PROGRAM X.Y.Z" and ends
//   with 0.
// - A mistake is one line on standard error, "PROGRAM: WHAT", then the usage
//   line and where to find the help, and ends with kExitUsage. An unknown
//   option or command is named, with the nearest known one when one is
//   close ("unknown option --jsn (did you mean --json?)"); an unknown command
//   without a close one lists the commands.
// - Options take their value as "--name VALUE" or "--name=VALUE"; given
//   twice, the first value holds. "--" ends the options. No "/name" options:
//   on Windows a path may begin with a slash.
#pragma once

#include "platform/ExitStatus.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

class CommandLineReader {
public:
    // `program` ("brino-pak") starts every message; `command` ("list"), when
    // given, is the tool's command this line belongs to. `about` is the
    // description --help shows.
    CommandLineReader(const std::string& program, const std::string& about);
    CommandLineReader(const std::string& program, const std::string& command,
                      const std::string& about);

    // Add options, arguments and commands here, each with its description;
    // an option with a value names it with type_name ("SIZE").
    CLI::App& App() { return m_app; }

    // Text shown after the options: what the option table cannot say.
    void SetNotes(const std::string& notes);
    // What statuses 0, 1 and 2 mean for this program, for its help.
    void SetExitStatuses(const std::string& ok, const std::string& failed,
                         const std::string& usage);

    // Reads argv[1 .. argc). Empty to go on; otherwise the status to end
    // with, having printed the help or version to `out` or the mistake to
    // `err`.
    EarlyExit Read(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    // A mistake the program finds in what was read (a bad value): said as
    // Read says its own. Returns kExitUsage.
    int UsageError(const std::string& message, std::ostream& err) const;

    // The help text, and its first line alone.
    std::string Help() const;
    std::string Usage() const;

private:
    // "brino-pak list", or "brino-make build" for a command read here.
    std::string TitleOf(const CLI::App* app) const;
    // The first word left over, as a mistake; empty when none is.
    std::string Leftover() const;
    int PrintVersion(std::ostream& out) const;

    std::string m_program;
    std::string m_command;
    CLI::App m_app;
    bool m_bVersion = false;
    std::string m_exitStatus; // the help's last paragraph
};
