// brino-make: launcher data from a readable project and ordinary pictures.
//   brino-make build PROJECT.toml OUTDIR   the project to a data directory
//                                          (--start-files: and the start files)
//   brino-make unpack DATADIR PROJECTDIR   a data directory back to a project
//   brino-make new PROJECTDIR              a small project to start from
// Exit status: 0 done; 1 the work failed (problems are listed, nothing was
// written by build); 2 usage error.
#include "brino/Version.h"
#include "platform/NearestName.h"
#include "platform/PrintableText.h"
#include "tools/brino-make/Build.h"
#include "tools/brino-make/NewProject.h"
#include "tools/brino-make/Progress.h"
#include "tools/brino-make/StartFiles.h"
#include "tools/brino-make/Unpack.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include <cstdio>
#include <filesystem>

namespace {

const int kExitOk = 0, kExitFailed = 1, kExitUsage = 2;

// Problems quote data (a configuration's lines, folder names): printable only.
int Report(const std::vector<std::string>& problems, const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings)
        std::fprintf(stderr, "brino-make: warning: %s\n", PrintableText(w).c_str());
    for (const std::string& p : problems)
        std::fprintf(stderr, "brino-make: %s\n", PrintableText(p).c_str());
    return problems.empty() ? kExitOk : kExitFailed;
}

// "did you mean ...?" for the first word that is neither a command nor an
// option but close to one; empty when there is none.
std::string Suggestion(const CLI::App& app, int argc, char** argv) {
    std::vector<std::string> commands, options;
    for (const CLI::App* sub : app.get_subcommands({}))
        commands.push_back(sub->get_name());
    std::vector<const CLI::App*> apps = {&app};
    for (const CLI::App* sub : app.get_subcommands({}))
        apps.push_back(sub);
    for (const CLI::App* a : apps)
        for (const CLI::Option* o : a->get_options())
            for (const std::string& name : o->get_lnames())
                options.push_back("--" + name);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = std::string(argv[i]).substr(0, std::string(argv[i]).find('='));
        if (arg == "--")
            break;
        const bool bOption = arg.size() > 1 && arg[0] == '-';
        const std::vector<std::string>& known = bOption ? options : commands;
        if (!bOption && i > 1)
            continue; // arguments of a command
        if (std::find(known.begin(), known.end(), arg) != known.end())
            continue;
        const std::string nearest = NearestName(arg, known);
        if (!nearest.empty())
            return "did you mean " + nearest + "?";
    }
    return std::string();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds launcher data directories from a project file (TOML) and PNG or BMP "
                 "pictures, and opens them back up for editing."};
    app.name("brino-make");
    app.set_version_flag("--version", "brino-make " BRINO_VERSION);
    app.require_subcommand(1);
    // As in the other tools: on Windows a path may start with a slash, and
    // must not be read as an option.
    app.allow_windows_style_options(false);

    std::string project, outDir, dataDir, projectDir, newDir;
    bool quiet = false, startFiles = false;
    CLI::App* build = app.add_subcommand(
        "build", "Builds OUTDIR (FILES\\BRINO.INI, the pak file, the sounds) from PROJECT.toml; "
                 "nothing is written when a check fails");
    build->add_option("PROJECT", project, "the project file")->required();
    build->add_option("OUTDIR", outDir, "the data directory to write")->required();
    // --quiet may come before or after the subcommand.
    app.add_flag("-q,--quiet", quiet, "build: no progress bar and no summary");
    build->fallthrough();
    build->add_flag("--start-files", startFiles,
                    "also write autorun.inf, autorun.sh and START HERE.txt at OUTDIR's root, "
                    "titled by the project's [start-files], else by OUTDIR's name");
    CLI::App* unpack = app.add_subcommand(
        "unpack", "Writes PROJECTDIR/brino.toml, every frame as a PNG and the sounds from DATADIR");
    unpack->add_option("DATADIR", dataDir, "an existing launcher data directory")->required();
    unpack->add_option("PROJECTDIR", projectDir, "a new or empty directory")->required();
    CLI::App* create = app.add_subcommand("new", "Writes a small starting project to PROJECTDIR");
    create->add_option("PROJECTDIR", newDir, "a new or empty directory")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        if (rc != 0) {
            const std::string hint = Suggestion(app, argc, argv);
            if (!hint.empty())
                std::fprintf(stderr, "brino-make: %s\n", hint.c_str());
        }
        return rc == 0 ? kExitOk : kExitUsage;
    }

    if (build->parsed()) {
        BuildOptions options;
        options.bProgress = !quiet && BuildProgress::ErrorIsTerminal();
        BuildResult result;
        const bool ok = BuildDataDir(project, outDir, options, &result);
        int rc = Report(result.problems, result.warnings);
        if (ok && startFiles) {
            // The project's title and label, else named after the output
            // folder, which is what the medium is usually called; written
            // once the data is in place, each file whole.
            std::filesystem::path named = std::filesystem::absolute(outDir).lexically_normal();
            if (!named.has_filename())
                named = named.parent_path(); // OUTDIR given with a trailing slash
            const std::string title =
                result.startTitle.empty() ? named.filename().string() : result.startTitle;
            std::string error;
            if (!startfiles::WriteStartFiles(outDir, title, result.startLabel, error))
                rc = Report({error}, {});
        }
        if (ok && !quiet)
            std::printf("%s: %d frames, %.1f s to read, reduce and pack, %.1f s to write and "
                        "check; %llu MiB decoded in the launcher\n",
                        outDir.c_str(), result.nFrames, result.secondsReading,
                        result.secondsWriting, result.decodedBytes >> 20);
        return ok ? rc : kExitFailed;
    }
    std::vector<std::string> problems;
    if (unpack->parsed()) {
        UnpackDataDir(dataDir, projectDir, &problems);
        return Report(problems, {});
    }
    NewProject(newDir, &problems);
    if (problems.empty())
        std::printf("A new project is in %s: build it with\n  brino-make build %s/brino.toml "
                    "DATADIR\n",
                    newDir.c_str(), newDir.c_str());
    return Report(problems, {});
}
