// brino-check [--json] [DIR]: reads DIR/FILES/BRINO.INI exactly as the
// launcher does and reports what the launcher would use and what would go
// wrong. Exit status: 0 when the launcher would run as configured, 1 when
// problems were found, 2 on a usage error or an unreadable directory or file.
#include "tools/ToolKit.h"
#include "tools/brino-check/DataCheck.h"
#include "tools/brino-check/Overlay.h"

#include "platform/Exceptions.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

const char* const kTool = "brino-check";

void PrintUsage() {
    std::printf("usage: brino-check [--json] [--overlay OUT.png] [DIR]\n"
                "\n"
                "Reads DIR/FILES/BRINO.INI (DIR defaults to the current directory) with the\n"
                "launcher's own readers and prints the configuration, the message boxes the\n"
                "launcher would show while reading it, and the problems found: malformed\n"
                "lines, counts beyond the limits, and files that do not exist.\n"
                "\n"
                "  --json   print one JSON object instead of text\n"
                "  --overlay OUT.png  write the last introduction frame with each button's\n"
                "           two click areas outlined and numbered\n"
                "  --help   show this help\n"
                "\n"
                "Exit status: 0 the launcher would run as configured; 1 problems found;\n"
                "2 usage error, or DIR or its configuration file cannot be read.\n");
}

std::string RectJson(const RECT& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

std::string StringList(const std::vector<std::string>& items, const char* indent) {
    if (items.empty())
        return "[]";
    std::string s = "[\n";
    for (size_t i = 0; i < items.size(); ++i)
        s += std::string(indent) + "  " + toolkit::JsonString(items[i]) +
             (i + 1 < items.size() ? ",\n" : "\n");
    return s + indent + "]";
}

// A text, or null when it is empty.
std::string JsonStringOrNull(const std::string& text) {
    return text.empty() ? "null" : toolkit::JsonString(text);
}

// {"kind", "path", "with", "problem"}: how one button would start. A
// directory that cannot be entered is the problem when the start itself
// has none.
std::string StartJson(const StartPlan& p) {
    return std::string("{\"kind\": \"") + StartKindName(p.kind) +
           "\", \"path\": " + JsonStringOrNull(p.path) + ", \"with\": " + JsonStringOrNull(p.with) +
           ", \"problem\": " + JsonStringOrNull(p.problem.empty() ? p.pathError : p.problem) + "}";
}

void PrintJson(const DataCheckReport& r) {
    using toolkit::JsonString;
    const CLaunchConfig& c = r.config;
    std::string s = "{\n";
    s += "  \"introSound\": " + JsonString(c.m_szIntroSound) + ",\n";
    s += "  \"buttonSound\": " + JsonString(c.m_szButtonSound) + ",\n";
    s += "  \"buttonCount\": " + std::to_string(c.m_nButtons) + ",\n";
    s += "  \"introFrames\": " + std::to_string(c.m_nIntroFrames) + ",\n";
    s += "  \"introPeriod\": " + std::to_string(c.m_nIntroPeriod) + ",\n";
    s += "  \"buttonFrames\": " + std::to_string(c.m_nButtonFrames) + ",\n";
    s += "  \"buttonPeriod\": " + std::to_string(c.m_nButtonPeriod) + ",\n";
    s += "  \"pakFile\": " + JsonString(c.m_szPakFile) + ",\n";
    s += "  \"pictureWidth\": " + std::to_string(c.m_cxPicture) + ",\n";
    s += "  \"pictureHeight\": " + std::to_string(c.m_cyPicture) + ",\n";
    s += "  \"buttons\": [";
    for (int k = 0; k < r.nButtonsRead; ++k) {
        const LAUNCHBUTTON& b = c.m_aButtons[k];
        s += std::string(k ? "," : "") + "\n    {\"area1\": " + RectJson(b.rcArea1) +
             ", \"area2\": " + RectJson(b.rcArea2) + ", \"program\": " + JsonString(b.szProgram) +
             "}";
    }
    s += r.nButtonsRead ? "\n  ],\n" : "],\n";
    s += "  \"messages\": " + StringList(r.messages, "  ") + ",\n";
    s += "  \"problems\": " + StringList(r.problems, "  ") + ",\n";
    s += "  \"starts\": [";
    for (size_t k = 0; k < r.starts.size(); ++k)
        s += std::string(k ? "," : "") + "\n    " + StartJson(r.starts[k]);
    s += r.starts.empty() ? "]\n" : "\n  ]\n";
    s += "}\n";
    std::fputs(s.c_str(), stdout);
}

// "KIND PATH in DIRECTORY", and "with" the program that opens it.
std::string StartText(const StartPlan& p) {
    std::string text = DescribeStart(p);
    if (!p.with.empty())
        text += " with " + p.with;
    return text;
}

void PrintText(const DataCheckReport& r, const std::string& dir) {
    const CLaunchConfig& c = r.config;
    std::printf("Configuration FILES\\BRINO.INI in %s\n", dir.c_str());
    std::printf("  intro sound       %s\n", c.m_szIntroSound);
    std::printf("  button sound      %s\n", c.m_szButtonSound);
    std::printf("  buttons           %d\n", c.m_nButtons);
    std::printf("  intro frames      %d, every %d ms\n", c.m_nIntroFrames, c.m_nIntroPeriod);
    std::printf("  button frames     %d, every %d ms\n", c.m_nButtonFrames, c.m_nButtonPeriod);
    std::printf("  pak file          %s\n", c.m_szPakFile);
    std::printf("  picture size      %dx%d\n", c.m_cxPicture, c.m_cyPicture);
    for (int k = 0; k < r.nButtonsRead; ++k) {
        const LAUNCHBUTTON& b = c.m_aButtons[k];
        std::printf("  button %d          areas %s and %s, runs %s\n", k,
                    RectText(b.rcArea1).c_str(), RectText(b.rcArea2).c_str(), b.szProgram);
        if (static_cast<size_t>(k) < r.starts.size()) {
            const StartPlan& p = r.starts[k];
            if (p.problem.empty())
                std::printf("                    starts %s\n", StartText(p).c_str());
            else
                std::printf("                    cannot start: %s\n", p.problem.c_str());
        }
    }
    if (!r.messages.empty()) {
        std::printf("Messages the launcher would show while reading:\n");
        for (const std::string& m : r.messages)
            std::printf("  \"%s\"\n", m.c_str());
    }
    if (r.problems.empty()) {
        std::printf("OK: the launcher would run as configured.\n");
    } else {
        std::printf("Problems:\n");
        for (const std::string& p : r.problems)
            std::printf("  - %s\n", p.c_str());
        std::printf("%zu problem%s found.\n", r.problems.size(), r.problems.size() == 1 ? "" : "s");
    }
}

} // namespace

int main(int argc, char** argv) {
    toolkit::Args args(argc, argv, {"overlay"});
    if (args.Flag("help")) {
        PrintUsage();
        return toolkit::kExitOk;
    }
    std::string unknown = args.Unknown({"json", "help", "overlay"});
    if (!unknown.empty() || args.Positionals().size() > 1 || !args.Error().empty()) {
        toolkit::PrintError(kTool,
                            unknown.empty() ? "too many arguments" : "unknown option --" + unknown);
        std::fprintf(stderr, "usage: brino-check [--json] [DIR]\n");
        return toolkit::kExitUsage;
    }
    std::string dir = args.Positionals().empty() ? "." : args.Positionals()[0];
    std::error_code ecOverlay;
    const std::string overlay =
        args.Has("overlay") ? std::filesystem::absolute(args.Option("overlay"), ecOverlay).string()
                            : "";

    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    if (ec) {
        toolkit::PrintError(kTool, "cannot read directory " + dir + ": " + ec.message());
        return toolkit::kExitUsage;
    }

    DataCheckReport report;
    try {
        CheckCurrentDataDir(report);
    } catch (const CFileException& e) {
        toolkit::PrintError(kTool, "cannot read " + dir + "/FILES/BRINO.INI: " +
                                       std::strerror(static_cast<int>(e.m_lOsError)));
        return toolkit::kExitUsage;
    }
    std::string overlayError;
    if (!overlay.empty() && !WriteOverlay(report, overlay, &overlayError)) {
        toolkit::PrintError(kTool, "--overlay: " + overlayError);
        return toolkit::kExitProblems;
    }
    if (args.Flag("json"))
        PrintJson(report);
    else
        PrintText(report, dir);
    return report.problems.empty() ? toolkit::kExitOk : toolkit::kExitProblems;
}
