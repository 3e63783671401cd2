// brino-check [--json] [--overlay OUT.png] [--memory-limit SIZE] [--lang LANG] [DIR|IMAGE]:
// reads DIR/FILES/BRINO.INI (or a disc image's, read in place as `brino
// IMAGE` reads it) exactly as the launcher does and reports what the
// launcher would use and what would go wrong. Exit status (platform/ExitStatus.h):
// 0 when the launcher would run as configured, 1 when problems were found, 2 on a
// usage error or an unreadable directory or file. It also shows the names the
// launcher gives screen readers (NamesCheck.h).
#include "tools/ToolKit.h"
#include "tools/brino-check/DataCheck.h"
#include "tools/brino-check/NamesCheck.h"
#include "tools/brino-check/Overlay.h"

#include "launcher/core/DerivedNames.h"
#include "launcher/core/LoadProblem.h"
#include "launcher/core/MemoryBudget.h"
#include "launcher/core/UserLanguage.h"
#include "platform/CodePage.h"
#include "platform/CommandLineReader.h"
#include "platform/DiscCache.h"
#include "platform/DiscImage.h"
#include "platform/Exceptions.h"
#include "platform/PrintableText.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

const char* const kTool = "brino-check";

nlohmann::ordered_json RectJson(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

nlohmann::ordered_json StringList(const std::vector<std::string>& items) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::string& item : items)
        list.push_back(toolkit::AnsiJson(item));
    return list;
}

// A text, or null when it is empty.
nlohmann::ordered_json TextOrNull(const std::string& text) {
    return text.empty() ? nlohmann::ordered_json(nullptr) : toolkit::AnsiJson(text);
}

// {"kind", "path", "with", "problem"}: how one button would start. A
// directory that cannot be entered is the problem when the start itself
// has none.
nlohmann::ordered_json StartJson(const StartPlan& p) {
    nlohmann::ordered_json start;
    start["kind"] = StartKindName(p.kind);
    start["path"] = TextOrNull(p.path);
    start["with"] = TextOrNull(p.with);
    start["problem"] = TextOrNull(p.problem.empty() ? p.pathError : p.problem);
    return start;
}

// Key names and order are what scripts read; new keys go at the end.
void PrintJson(const DataCheckReport& r, const NamesReport& names) {
    using toolkit::AnsiJson;
    const CLaunchConfig& c = r.config;
    nlohmann::ordered_json report;
    report["introSound"] = AnsiJson(c.m_szIntroSound);
    report["buttonSound"] = AnsiJson(c.m_szButtonSound);
    report["buttonCount"] = c.m_nButtons;
    report["introFrames"] = c.m_nIntroFrames;
    report["introPeriod"] = c.m_nIntroPeriod;
    report["buttonFrames"] = c.m_nButtonFrames;
    report["buttonPeriod"] = c.m_nButtonPeriod;
    report["pakFile"] = AnsiJson(c.m_szPakFile);
    report["pictureWidth"] = c.m_cxPicture;
    report["pictureHeight"] = c.m_cyPicture;
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (int k = 0; k < r.nButtonsRead; ++k) {
        const LAUNCHBUTTON& b = c.m_aButtons[k];
        buttons.push_back({{"area1", RectJson(b.rcArea1)},
                           {"area2", RectJson(b.rcArea2)},
                           {"program", AnsiJson(b.szProgram)}});
    }
    report["buttons"] = buttons;
    report["messages"] = StringList(r.messages);
    report["problems"] = StringList(r.problems);
    // Bytes the frames' entry headers declare; null when the pak file was
    // not read (or some header could not be).
    report["decodedSize"] = r.bDecodedSizeKnown ? nlohmann::ordered_json(r.decodedSize) : nullptr;
    report["memoryBudget"] = r.memoryBudget;
    // What the sounds that play hold, counted against the same budget.
    report["soundSize"] = r.soundBytes;
    nlohmann::ordered_json starts = nlohmann::ordered_json::array();
    for (const StartPlan& p : r.starts)
        starts.push_back(StartJson(p));
    report["starts"] = starts;
    report["names"] = NamesJson(names);
    std::fputs(toolkit::JsonText(report).c_str(), stdout);
}

// "KIND PATH in DIRECTORY", and "with" the program that opens it.
std::string StartText(const StartPlan& p) {
    std::string text = DescribeStart(p);
    if (!p.with.empty())
        text += " with " + p.with;
    return text;
}

// Every text from the data goes through PrintableText: a control character
// in the configuration could otherwise rewrite the lines printed before it.
void PrintText(const DataCheckReport& r, const NamesReport& names, const std::string& dir) {
    const CLaunchConfig& c = r.config;
    auto text = [](const std::string& s) { return PrintableText(s); };
    std::printf("Configuration FILES\\BRINO.INI in %s\n", text(dir).c_str());
    std::printf("  intro sound       %s\n", text(c.m_szIntroSound).c_str());
    std::printf("  button sound      %s\n", text(c.m_szButtonSound).c_str());
    std::printf("  buttons           %d\n", c.m_nButtons);
    std::printf("  intro frames      %d, every %d ms\n", c.m_nIntroFrames, c.m_nIntroPeriod);
    std::printf("  button frames     %d, every %d ms\n", c.m_nButtonFrames, c.m_nButtonPeriod);
    std::printf("  pak file          %s\n", text(c.m_szPakFile).c_str());
    std::printf("  picture size      %dx%d\n", c.m_cxPicture, c.m_cyPicture);
    if (r.bDecodedSizeKnown)
        std::printf("  decoded size      %llu bytes (%s) of a budget of %s\n",
                    static_cast<unsigned long long>(r.decodedSize),
                    FormatMemorySize(r.decodedSize).c_str(),
                    FormatMemorySize(r.memoryBudget).c_str());
    if (r.nSounds > 0)
        std::printf("  sound size        %llu bytes (%s) as played\n",
                    static_cast<unsigned long long>(r.soundBytes),
                    FormatMemorySize(r.soundBytes).c_str());
    for (int k = 0; k < r.nButtonsRead; ++k) {
        const LAUNCHBUTTON& b = c.m_aButtons[k];
        std::printf("  button %-2d         areas %s and %s, runs %s\n", k + 1,
                    RectText(b.rcArea1).c_str(), RectText(b.rcArea2).c_str(),
                    text(b.szProgram).c_str());
        if (static_cast<size_t>(k) < r.starts.size()) {
            const StartPlan& p = r.starts[k];
            if (p.problem.empty())
                std::printf("                    starts %s\n", text(StartText(p)).c_str());
            else
                std::printf("                    cannot start: %s\n", text(p.problem).c_str());
        }
    }
    PrintNamesText(names);
    if (!r.messages.empty()) {
        std::printf("Messages the launcher would show while reading:\n");
        for (const std::string& m : r.messages)
            std::printf("  \"%s\"\n", text(m).c_str());
    }
    if (r.problems.empty()) {
        std::printf("OK: the launcher would run as configured.\n");
    } else {
        std::printf("Problems:\n");
        for (const std::string& p : r.problems)
            std::printf("  - %s\n", text(p).c_str());
        std::printf("%zu problem%s found.\n", r.problems.size(), r.problems.size() == 1 ? "" : "s");
    }
}

} // namespace

int main(int argc, char** argv) {
    CommandLineReader line(
        kTool, "Reads DIR/FILES/BRINO.INI (DIR defaults to the current directory) with the "
               "launcher's own readers and prints the configuration, the message boxes the "
               "launcher would show while reading it, and the problems found: malformed lines, "
               "counts beyond the limits, files that do not exist, and wave files the launcher "
               "would not play. It also shows the names screen readers are given (from "
               "FILES\\BRINO.NAM, else derived) and warns about buttons without an authored "
               "name; warnings leave the exit status alone.");
    CLI::App& app = line.App();
    bool json = false;
    std::string dir = ".", memoryLimit, overlayPath, lang;
    app.add_flag("--json", json, "print one JSON object instead of text");
    CLI::Option* pOverlay =
        app.add_option("--overlay", overlayPath,
                       "write the last introduction frame with each button's two click areas "
                       "outlined and numbered (1 to 10), and the strip the window's edge hides "
                       "hatched; OUT must end in .png")
            ->type_name("OUT.png");
    CLI::Option* pLimit =
        app.add_option("--memory-limit", memoryLimit,
                       "check the frames' decoded size and the sounds against this budget, as "
                       "'brino --memory-limit SIZE' would (512M, 4G, bytes); default 1G, or half "
                       "the physical memory where that is less")
            ->type_name("SIZE");
    CLI::Option* pLang =
        app.add_option("--lang", lang,
                       "show the names in LANG (de, fr:de) as 'brino --lang LANG' would; "
                       "default: the user's language")
            ->type_name("LANG");
    app.add_option("DIR", dir,
                   "the data directory, or a disc image (.iso, or .cue with its .bin), read in "
                   "place as brino reads it");
    line.SetExitStatuses("the launcher would run as configured", "problems found",
                         "usage error, or DIR or its configuration file cannot be read");
    if (const EarlyExit end = line.Read(argc, argv, std::cout, std::cerr))
        return *end;
    std::string error;
    DataCheckReport report;
    if (pLimit->count() > 0 && !ParseMemorySize(memoryLimit, &report.memoryBudget, &error))
        return line.UsageError("--memory-limit: " + error, std::cerr);
    std::vector<std::string> languages;
    if (pLang->count() > 0 && !ParseLanguageOption(lang, &languages, &error))
        return line.UsageError("--lang: " + error, std::cerr);
    languages = ChosenLanguages(languages);
    // The overlay is always PNG: a name that says otherwise would mislead.
    if (pOverlay->count() > 0 && !toolkit::HasExtension(overlayPath, ".png"))
        return line.UsageError("--overlay writes a PNG picture: give a name ending in .png, not " +
                                   overlayPath,
                               std::cerr);
    std::error_code ecOverlay;
    const std::string overlay =
        pOverlay->count() > 0 ? std::filesystem::absolute(overlayPath, ecOverlay).string() : "";

    // Names are read as the launcher reads them: say so when the code page
    // asked for is refused.
    const std::string codePageProblem = DataCodePageProblem();
    if (!codePageProblem.empty())
        toolkit::PrintError(kTool, "warning: " + codePageProblem);

    // A disc image is checked in place, read straight from the image as
    // `brino IMAGE` reads it: nothing is unpacked or written.
    std::string discTitle;
    if (DiscImage::LooksLikeImage(dir)) {
        if (!EnterImageInPlace(dir, &error)) {
            toolkit::PrintError(kTool, error);
            return kExitUsage;
        }
        discTitle = DeriveDiscTitle(*CurrentDisc());
    } else {
        std::error_code ec;
        std::filesystem::current_path(dir, ec);
        if (ec) {
            toolkit::PrintError(kTool, "cannot read directory " + dir + ": " + ec.message());
            return kExitUsage;
        }
    }

    try {
        CheckCurrentDataDir(report);
    } catch (const CFileException& e) {
        toolkit::PrintError(kTool, DataTextToHost(IniOpenProblem(e)));
        return kExitUsage;
    }
    const NamesReport names =
        CheckNames(report, languages, discTitle.empty() ? DeriveCurrentTitle() : discTitle);
    std::string overlayError;
    if (!overlay.empty() && !WriteOverlay(report, overlay, &overlayError)) {
        toolkit::PrintError(kTool, "--overlay: " + overlayError);
        return kExitFailed;
    }
    if (json)
        PrintJson(report, names);
    else
        PrintText(report, names, dir);
    return toolkit::StatusFor(report.problems);
}
