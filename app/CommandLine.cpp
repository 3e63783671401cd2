// The command line through CLI11, and the change into the data directory.

#include "app/CommandLine.h"

#include "app/DiscImageFolder.h"
#include "launcher/core/MemoryBudget.h"
#include "launcher/core/UserLanguage.h"
#include "platform/CommandLineReader.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace {

// Turns the arguments into a LaunchOptions, then acts on its data directory. AddOptions binds each
// option to a field, either directly in the options or, where the text needs converting, in
// Parsed. Reading the line checks that text with the same parsers ParseCommandLine runs afterwards
// to get the values. EnterDataDirectory is a separate, later step, so help and mistakes end the
// program before the current directory changes. Both report an end through EarlyExit, where empty
// means go on.
const char* const kProgram = "brino";

// "auto" or a whole number from 1 to 8; 0 stands for auto.
bool ParseScale(const std::string& text, int* pnScale) {
    if (text == "auto") {
        *pnScale = 0;
        return true;
    }
    // One character covers the whole range: "12" fails on its length and "0" on the lower bound,
    // so a zero can only come from "auto". On failure *pnScale is left untouched.
    if (text.empty() || text.size() > 1 || text[0] < '1' || text[0] > '8')
        return false;
    *pnScale = text[0] - '0';
    return true;
}

// Options kept as text until the whole line has been accepted.
struct Parsed {
    std::string scale = "auto";
    std::string memoryLimit; // empty: not given
    std::string lang;        // empty: not given
};

// CLI11 keeps references to the fields of options and parsed, so both must outlive the reading of
// the line.
void AddOptions(CLI::App& app, LaunchOptions& options, Parsed& parsed) {
    app.add_option("--scale", parsed.scale,
                   "draw each picture pixel as an N x N square (1 to 8); auto (the default) "
                   "follows the screen's density and fits the window to the work area")
        ->type_name("N|auto")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The number is thrown away here: the validator only reports, and an empty string
                // tells CLI11 that the text is good.
                int n = 0;
                return ParseScale(text, &n) ? std::string()
                                            : "must be a whole number from 1 to 8, or auto";
            },
            "", "scale"));
    app.add_flag("--fullscreen", options.bFullScreen,
                 "cover the whole screen: the picture at the largest scale that fits, centred "
                 "on black");
    app.add_flag("--mute", options.bMute, "play no sound at all");
    app.add_flag("--dry-run", options.bDryRun,
                 "start nothing: print what the chosen button would start, then close");
    app.add_option("--memory-limit", parsed.memoryLimit,
                   "refuse data whose pictures and sounds take more memory than SIZE when "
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
    app.add_option("--lang", parsed.lang,
                   "pick the screen's names in LANG (de, de_DE.UTF-8, or several, best first: "
                   "fr:de) instead of the user's languages")
        ->type_name("LANG")
        ->check(CLI::Validator(
            [](std::string& text) {
                std::vector<std::string> languages;
                std::string error;
                return ParseLanguageOption(text, &languages, &error) ? std::string() : error;
            },
            "", "lang"));
    app.add_option("--cache", options.cacheDir,
                   "where a program starts from a disc image the desktop does not mount, "
                   "unpack it into DIR instead of $XDG_CACHE_HOME/brino/discs")
        ->type_name("DIR");
    app.add_flag("--forget", options.bForget,
                 "delete the unpacked copy of the disc image IMAGE from the cache, then exit");
    app.add_option("DIR", options.dataDir,
                   "the data directory, holding FILES\\BRINO.INI (default: the current one), "
                   "or a disc image (.iso, .cue with its .bin) holding it, read in place");
}

} // namespace

EarlyExit ParseCommandLine(int argc, const char* const* argv, LaunchOptions* pOptions,
                           std::ostream& out, std::ostream& err) {
    CommandLineReader line(kProgram,
                           "A launcher screen: plays the introduction from the data directory, "
                           "waits for a click (or the keys 1 to 9 and 0) on a button, plays its "
                           "animation and starts its program. Escape closes it.");
    line.SetExitStatuses("a program was started or the window closed",
                         "a message box was shown, or no window could be opened",
                         "usage error, or DIR or IMAGE cannot be read");
    LaunchOptions options;
    Parsed parsed;
    AddOptions(line.App(), options, parsed);
    // Tests whether a status is present, not its value, so help ends here too although its status
    // is success. *pOptions is then still as the caller left it.
    if (const EarlyExit end = line.Read(argc, argv, out, err))
        return end;
    // The results of these parsers go unchecked because the validators have already accepted the
    // same strings, and the default "auto" is valid too.
    ParseScale(parsed.scale, &options.nScale);
    std::string error;
    if (!parsed.memoryLimit.empty())
        ParseMemorySize(parsed.memoryLimit, &options.nMemoryLimit, &error);
    if (!parsed.lang.empty())
        ParseLanguageOption(parsed.lang, &options.languages, &error);
    *pOptions = options;
    return std::nullopt;
}

EarlyExit EnterDataDirectory(const LaunchOptions& options, std::ostream& err) {
    // Comes before the empty check so that --forget without an image gets its own message from
    // EnterDiscImage, and before the directory change because an image is a file, which cannot be
    // entered.
    if (options.bForget || IsDiscImage(options.dataDir))
        return EnterDiscImage(options.dataDir, options.cacheDir, options.bForget, err);
    if (options.dataDir.empty())
        return std::nullopt;
    std::error_code ec;
    // The overload taking an error code reports a failed change through ec instead of throwing.
    std::filesystem::current_path(options.dataDir, ec);
    if (ec) {
        err << kProgram << ": cannot enter " << options.dataDir << ": " << ec.message() << "\n";
        return kExitUsage;
    }
    return std::nullopt;
}
