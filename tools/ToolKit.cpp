// The tools' shared helper. CLI11 does the reading; what is left here is the
// tools' own way of saying what went wrong, and a JSON layout that keeps the
// form scripts and readers already know (nlohmann-json writes every value).
#include "tools/ToolKit.h"

#include "platform/NearestName.h"
#include "platform/PrintableText.h"

#include <cstdio>

namespace toolkit {

void UseToolConventions(CLI::App& app) {
    app.set_help_flag("--help");
    app.allow_windows_style_options(false);
    app.allow_extras();
    // An option given twice keeps its first value, as the tools always did.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeFirst);
}

CommandLine ReadCommandLine(CLI::App& app, int argc, const char* const* argv, std::string* pError) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return CommandLine::kHelp;
    } catch (const CLI::ArgumentMismatch& e) {
        // An option is only short of its value when it comes last: any word
        // after it would have been taken as the value.
        const std::string last = argc > 1 ? argv[argc - 1] : "";
        const bool bBare = last.compare(0, 2, "--") == 0 && last.find('=') == std::string::npos;
        *pError = bBare ? "option " + last + " needs a value" : e.what();
        return CommandLine::kUsageError;
    } catch (const CLI::ParseError& e) {
        *pError = e.what();
        return CommandLine::kUsageError;
    }
    // Left over: unknown options, positionals beyond what the tool takes, and
    // the "--" that ended the options.
    bool extraPositional = false;
    for (const std::string& arg : app.remaining()) {
        if (arg == "--")
            continue;
        if (arg.size() > 1 && arg[0] == '-') {
            const std::string option = arg.substr(0, arg.find('='));
            *pError = "unknown option " + option;
            std::vector<std::string> names;
            for (const CLI::Option* o : app.get_options())
                for (const std::string& name : o->get_lnames())
                    names.push_back("--" + name);
            const std::string nearest = NearestName(option, names);
            if (!nearest.empty())
                *pError += " (did you mean " + nearest + "?)";
            return CommandLine::kUsageError;
        }
        extraPositional = true;
    }
    if (extraPositional) {
        *pError = "too many arguments";
        return CommandLine::kUsageError;
    }
    return CommandLine::kRun;
}

bool HasExtension(const std::string& path, const std::string& extension) {
    if (path.size() < extension.size())
        return false;
    for (size_t i = 0; i < extension.size(); ++i) {
        char c = path[path.size() - extension.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i])
            return false;
    }
    return true;
}

void PrintError(const std::string& tool, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", tool.c_str(), PrintableText(message).c_str());
}

bool ParseCount(const std::string& text, unsigned long max, unsigned long* pValue) {
    if (text.empty() || text.size() > 10)
        return false;
    unsigned long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<unsigned long>(c - '0');
    }
    if (v > max)
        return false;
    *pValue = v;
    return true;
}

nlohmann::ordered_json AnsiJson(const std::string& text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

namespace {

std::string Scalar(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', true);
}

// `oneLine` holds inside an object nested in an array: all of it on one line.
std::string Layout(const nlohmann::ordered_json& value, int depth, bool oneLine) {
    const std::string indent(2 * depth, ' ');
    if (value.is_array()) {
        if (value.empty())
            return "[]";
        bool numbers = true;
        for (const auto& e : value)
            numbers = numbers && e.is_number();
        std::string s = "[";
        if (numbers || oneLine) {
            for (const auto& e : value)
                s += (s.size() > 1 ? "," : "") + Layout(e, depth + 1, true);
            return s + "]";
        }
        for (const auto& e : value)
            s += (s.size() > 1 ? ",\n" : "\n") + indent + "  " + Layout(e, depth + 1, false);
        return s + "\n" + indent + "]";
    }
    if (value.is_object()) {
        const bool outer = depth == 0;
        std::string s = "{";
        for (const auto& member : value.items()) {
            const char* separator = s.size() == 1 ? "" : outer ? "," : ", ";
            s += separator + std::string(outer ? "\n  " : "") + Scalar(member.key()) + ": " +
                 Layout(member.value(), depth + 1, !outer);
        }
        return s + (outer && !value.empty() ? "\n}" : "}");
    }
    return Scalar(value);
}

} // namespace

std::string JsonText(const nlohmann::ordered_json& value) {
    return Layout(value, 0, false) + "\n";
}

} // namespace toolkit
