// The command line through CLI11, and the change into the data directory.

#include "app/CommandLine.h"

#include "app/DiscImageFolder.h"
#include "brino/Version.h"
#include "launcher/core/MemoryBudget.h"
#include "platform/NearestName.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace {

const char* const kProgram = "brino";

// "auto" or a whole number from 1 to 8; 0 stands for auto.
bool ParseScale(const std::string& text, int* pnScale) {
    if (text == "auto") {
        *pnScale = 0;
        return true;
    }
    if (text.empty() || text.size() > 1 || text[0] < '1' || text[0] > '8')
        return false;
    *pnScale = text[0] - '0';
    return true;
}

struct Parsed {
    std::string scale = "auto";
    std::string memoryLimit; // empty: not given
    bool bVersion = false;
};

void AddOptions(CLI::App& app, LaunchOptions& options, Parsed& parsed) {
    app.add_option("--scale", parsed.scale,
                   "Draw each picture pixel as an N x N square (1 to 8); auto (the default) "
                   "follows the screen's density and fits the window to the work area")
        ->type_name("N|auto")
        ->check(CLI::Validator(
            [](std::string& text) {
                int n = 0;
                return ParseScale(text, &n) ? std::string()
                                            : "must be a whole number from 1 to 8, or auto";
            },
            "", "scale"));
    app.add_flag("--fullscreen", options.bFullScreen,
                 "Cover the whole screen: the picture at the largest scale that fits, centred "
                 "on black");
    app.add_flag("--mute", options.bMute, "Play no sound at all");
    app.add_flag("--dry-run", options.bDryRun,
                 "Start nothing: print what the chosen button would start, then close");
    app.add_option("--memory-limit", parsed.memoryLimit,
                   "Refuse data whose pictures and sounds take more memory than SIZE when "
                   "decoded: bytes, or with K, M or G (512M, 4G); default 1G, or half the "
                   "physical memory where that is less")
        ->type_name("SIZE")
        ->check(CLI::Validator(
            [](std::string& text) {
                uint64_t n = 0;
                std::string error;
                return ParseMemorySize(text, &n, &error) ? std::string() : error;
            },
            "", "size"));
    app.add_option("--cache", options.cacheDir,
                   "Unpack disc images into DIR instead of $XDG_CACHE_HOME/brino/discs")
        ->type_name("DIR");
    app.add_flag("--forget", options.bForget,
                 "Delete the unpacked copy of the disc image IMAGE from the cache, then exit");
    app.add_flag("--version", parsed.bVersion, "Print the version and exit");
    app.add_option("DIR", options.dataDir,
                   "The data directory, holding FILES\\BRINO.INI (default: the current one), "
                   "or a disc image (.iso, .cue with its .bin) holding it")
        ->type_name("");
}

// " (did you mean --fullscreen?)" for the first unknown option close to a
// known one; empty otherwise.
std::string SuggestOption(const CLI::App& app, int argc, const char* const* argv) {
    std::vector<std::string> names;
    for (const CLI::Option* o : app.get_options())
        for (const std::string& name : o->get_lnames())
            names.push_back("--" + name);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = std::string(argv[i]).substr(0, std::string(argv[i]).find('='));
        if (arg == "--")
            break;
        if (arg.size() < 2 || arg[0] != '-' ||
            std::find(names.begin(), names.end(), arg) != names.end())
            continue;
        const std::string nearest = NearestName(arg, names);
        if (!nearest.empty())
            return " (did you mean " + nearest + "?)";
    }
    return std::string();
}

} // namespace

int ParseCommandLine(int argc, const char* const* argv, LaunchOptions* pOptions, std::ostream& out,
                     std::ostream& err) {
    CLI::App app("A launcher screen: plays the introduction from the data directory, waits for "
                 "a click (or the keys 1 to 9 and 0) on a button, plays its animation and "
                 "starts its program. Escape closes it.",
                 kProgram);
    // A path such as /media/cdrom is a directory on every system, never a
    // Windows-style option.
    app.allow_windows_style_options(false);
    LaunchOptions options;
    Parsed parsed;
    AddOptions(app, options, parsed);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << kProgram << ": " << e.what() << SuggestOption(app, argc, argv) << "\n" << app.help();
        return kExitUsage;
    }
    if (parsed.bVersion) {
        out << kProgram << " " << BRINO_VERSION << "\n";
        return 0;
    }
    ParseScale(parsed.scale, &options.nScale);
    std::string error;
    if (!parsed.memoryLimit.empty())
        ParseMemorySize(parsed.memoryLimit, &options.nMemoryLimit, &error);
    *pOptions = options;
    return kRunLauncher;
}

int EnterDataDirectory(const LaunchOptions& options, std::ostream& err) {
    if (options.bForget || IsDiscImage(options.dataDir))
        return EnterDiscImage(options.dataDir, options.cacheDir, options.bForget, err);
    if (options.dataDir.empty())
        return kRunLauncher;
    std::error_code ec;
    std::filesystem::current_path(options.dataDir, ec);
    if (ec) {
        err << kProgram << ": cannot enter " << options.dataDir << ": " << ec.message() << "\n";
        return kExitUsage;
    }
    return kRunLauncher;
}
