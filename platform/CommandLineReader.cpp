// The programs' one way of reading a command line (see CommandLineReader.h).
// CLI11 reads; the help text and the wording of mistakes are made here from
// the option table, so that all four programs look and answer alike.
#include "platform/CommandLineReader.h"

#include "brino/Version.h"
#include "platform/NearestName.h"
#include "platform/PrintableText.h"

#include <algorithm>
#include <ostream>

namespace {

const size_t kWidth = 79;      // help lines stay within this
const size_t kDescColumn = 24; // where option descriptions start

// `text` broken at blanks into lines of at most kWidth. The first line
// starts with `first` when it is given (an option's name), padded to
// `indent`, or on a line of its own when it is longer; the others start
// with `indent` blanks. A line break in `text` starts a new line; a line
// starting with a blank is kept as it stands.
std::string Wrap(const std::string& text, size_t indent, const std::string& first = "") {
    std::string out, line = first;
    auto flush = [&]() {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
        line = std::string(indent, ' ');
    };
    if (!first.empty() && first.size() < indent)
        line.resize(indent, ' ');
    else if (!first.empty())
        flush();
    bool bWords = false; // whether `line` holds words after its indent
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph[0] == ' ') {
            line += paragraph;
            flush();
            bWords = false;
        } else {
            for (size_t i = 0; i < paragraph.size();) {
                const size_t wordEnd = std::min(paragraph.find(' ', i), paragraph.size());
                const std::string word = paragraph.substr(i, wordEnd - i);
                if (!word.empty()) {
                    if (bWords && line.size() + 1 + word.size() > kWidth) {
                        flush();
                        bWords = false;
                    }
                    line += (bWords ? " " : "") + word;
                    bWords = true;
                }
                i = wordEnd + 1;
            }
            flush();
            bWords = false;
        }
        start = end + 1;
    }
    return out;
}

bool IsHelpOrVersion(const CLI::Option* o) {
    for (const std::string& name : o->get_lnames())
        if (name == "help" || name == "version")
            return true;
    return false;
}

// " SIZE" after an option that takes a value; empty after a flag.
std::string ValueName(const CLI::Option* o) {
    if (o->get_expected_max() == 0)
        return "";
    const std::string type = o->get_type_name();
    return " " + (type.empty() || type == "TEXT" ? std::string("VALUE") : type);
}

// "--overlay OUT.png", "-q, --quiet": an option as the help lists it.
std::string OptionName(const CLI::Option* o) {
    std::string name;
    for (const std::string& s : o->get_snames())
        name += "-" + s + ", ";
    for (const std::string& l : o->get_lnames())
        name += "--" + l + ", ";
    name.resize(name.size() - 2);
    return name + ValueName(o);
}

// Help and version come last: they are the same for every program.
std::vector<const CLI::Option*> ShownOptions(const CLI::App* app) {
    std::vector<const CLI::Option*> shown, last;
    for (const CLI::App* a = app; a != nullptr;
         a = a->get_fallthrough() ? a->get_parent() : nullptr)
        for (const CLI::Option* o : a->get_options()) {
            if (!o->nonpositional())
                continue;
            if (!IsHelpOrVersion(o))
                shown.push_back(o);
            else if (a == app)
                last.push_back(o);
        }
    shown.insert(shown.end(), last.begin(), last.end());
    return shown;
}

std::vector<std::string> CommandNames(const CLI::App* app) {
    std::vector<std::string> names;
    for (const CLI::App* sub : app->get_subcommands({}))
        names.push_back(sub->get_name());
    return names;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A blank that Wrap does not break at: "[--lang LANG]" stays on one line.
const char kUnbrokenBlank = '\x01';

std::string Unbroken(std::string text) {
    std::replace(text.begin(), text.end(), ' ', kUnbrokenBlank);
    return text;
}

std::string UsageOf(const CLI::App* app, const std::string& title) {
    std::string usage = "Usage: " + title;
    for (const CLI::Option* o : ShownOptions(app)) {
        if (IsHelpOrVersion(o))
            continue;
        const std::string name =
            o->get_lnames().empty() ? "-" + o->get_snames()[0] : "--" + o->get_lnames()[0];
        usage += " [" + name + Unbroken(ValueName(o)) + "]";
    }
    for (const CLI::Option* o : app->get_options()) {
        if (o->nonpositional())
            continue;
        std::string name = o->get_name(true);
        if (o->get_expected_max() > 1)
            name += "...";
        usage += " " + (o->get_required() ? name : "[" + name + "]");
    }
    if (!app->get_subcommands({}).empty())
        usage += " " + Unbroken("COMMAND [ARGS]");
    // Continued lines are indented under the title.
    std::string wrapped = Wrap(usage, 7 + title.size() + 1);
    std::replace(wrapped.begin(), wrapped.end(), kUnbrokenBlank, ' ');
    return wrapped;
}

std::string HelpOf(const CLI::App* app, const std::string& title, const std::string& exitStatus) {
    std::string help = UsageOf(app, title);
    if (!app->get_description().empty())
        help += "\n" + Wrap(app->get_description(), 0);
    auto item = [](const std::string& name, const std::string& description) {
        return Wrap(description, kDescColumn, "  " + name);
    };
    std::string arguments;
    for (const CLI::Option* o : app->get_options())
        if (!o->nonpositional())
            arguments += item(o->get_name(true), o->get_description());
    if (!arguments.empty())
        help += "\nArguments:\n" + arguments;
    help += "\nOptions:\n";
    for (const CLI::Option* o : ShownOptions(app))
        help += item(OptionName(o), o->get_description());
    const std::vector<const CLI::App*> subs = app->get_subcommands({});
    if (!subs.empty()) {
        help += "\nCommands:\n";
        for (const CLI::App* sub : subs)
            help += item(sub->get_name(), sub->get_description());
        help += "\nRun '" + title + " COMMAND --help' for a command's arguments.\n";
    }
    if (!app->get_footer().empty())
        help += "\n" + Wrap(app->get_footer(), 0);
    if (!exitStatus.empty())
        help += "\n" + Wrap(exitStatus, 0);
    return help;
}

// The command the line named, or `app` itself.
const CLI::App* Selected(const CLI::App* app) {
    while (!app->get_subcommands().empty())
        app = app->get_subcommands().front();
    return app;
}

} // namespace

CommandLineReader::CommandLineReader(const std::string& program, const std::string& about)
    : CommandLineReader(program, "", about) {}

CommandLineReader::CommandLineReader(const std::string& program, const std::string& command,
                                     const std::string& about)
    : m_program(program), m_command(command), m_app(about, program) {
    m_app.set_help_flag("-h,--help", "show this help and exit");
    m_app.allow_windows_style_options(false);
    // Unknown words are kept and named afterwards, in this reader's words.
    m_app.allow_extras();
    m_app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeFirst);
    if (command.empty())
        m_app.add_flag("--version", m_bVersion, "print the version and exit");
}

void CommandLineReader::SetNotes(const std::string& notes) {
    m_app.footer(notes);
}

void CommandLineReader::SetExitStatuses(const std::string& ok, const std::string& failed,
                                        const std::string& usage) {
    m_exitStatus = "Exit status: " + std::to_string(kExitOk) + " " + ok + "; " +
                   std::to_string(kExitFailed) + " " + failed + "; " + std::to_string(kExitUsage) +
                   " " + usage + ".";
}

std::string CommandLineReader::TitleOf(const CLI::App* app) const {
    std::string title = m_program + (m_command.empty() ? "" : " " + m_command);
    std::vector<std::string> names;
    for (; app != &m_app && app != nullptr; app = app->get_parent())
        names.insert(names.begin(), app->get_name());
    for (const std::string& name : names)
        title += " " + name;
    return title;
}

std::string CommandLineReader::Help() const {
    const CLI::App* app = Selected(&m_app);
    return HelpOf(app, TitleOf(app), app == &m_app ? m_exitStatus : "");
}

std::string CommandLineReader::Usage() const {
    const CLI::App* app = Selected(&m_app);
    return UsageOf(app, TitleOf(app));
}

int CommandLineReader::UsageError(const std::string& message, std::ostream& err) const {
    const CLI::App* app = Selected(&m_app);
    // "brino-pak: list: ...": the program first, as in its other messages.
    std::string prefix = m_program + ": ";
    const std::string title = TitleOf(app);
    if (title.size() > m_program.size())
        prefix += title.substr(m_program.size() + 1) + ": ";
    err << PrintableText(prefix + message) << "\n"
        << Usage() << "Run '" << title << " --help' for more information.\n";
    return kExitUsage;
}

std::string CommandLineReader::Leftover() const {
    const CLI::App* app = Selected(&m_app);
    std::string extra;
    for (const std::string& arg : m_app.remaining(true)) {
        if (arg == "--")
            continue;
        if (arg.size() > 1 && arg[0] == '-') {
            const std::string option = arg.substr(0, arg.find('='));
            std::vector<std::string> names;
            for (const CLI::Option* o : ShownOptions(app))
                for (const std::string& name : o->get_lnames())
                    names.push_back("--" + name);
            const std::string nearest = NearestName(option, names);
            return "unknown option " + option +
                   (nearest.empty() ? "" : " (did you mean " + nearest + "?)");
        }
        if (extra.empty())
            extra = arg;
    }
    if (extra.empty())
        return "";
    // A word where a command was due names an unknown command.
    const std::vector<std::string> commands = CommandNames(app);
    if (!commands.empty()) {
        const std::string nearest = NearestName(extra, commands);
        return "unknown command '" + extra + "' (" +
               (nearest.empty() ? "commands: " + JoinNames(commands)
                                : "did you mean '" + nearest + "'?") +
               ")";
    }
    return "too many arguments: '" + extra + "'";
}

int CommandLineReader::PrintVersion(std::ostream& out) const {
    out << m_program << " " << BRINO_VERSION << "\n";
    return kExitOk;
}

EarlyExit CommandLineReader::Read(int argc, const char* const* argv, std::ostream& out,
                                  std::ostream& err) {
    try {
        m_app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << Help();
        return kExitOk;
    } catch (const CLI::ArgumentMismatch& e) {
        // An option is only short of its value when it comes last: any word
        // after it would have been taken as the value.
        const std::string last = argc > 1 ? argv[argc - 1] : "";
        const bool bBare = last.compare(0, 2, "--") == 0 && last.find('=') == std::string::npos;
        return UsageError(bBare ? "option " + last + " needs a value" : e.what(), err);
    } catch (const CLI::RequiredError& e) {
        // An unknown word is the likelier mistake than what is then missing.
        const std::string leftover = Leftover();
        if (!leftover.empty())
            return UsageError(leftover, err);
        if (m_bVersion) // needs neither command nor arguments
            return PrintVersion(out);
        const CLI::App* app = Selected(&m_app);
        const std::vector<std::string> commands = CommandNames(app);
        if (!commands.empty() && app->get_require_subcommand_min() > 0)
            return UsageError("a command is needed (commands: " + JoinNames(commands) + ")", err);
        return UsageError(e.what(), err);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what(), err);
    }
    const std::string leftover = Leftover();
    if (!leftover.empty())
        return UsageError(leftover, err);
    if (m_bVersion)
        return PrintVersion(out);
    return std::nullopt;
}
