// brino-make: launcher data from a readable project and ordinary pictures.
//   brino-make build PROJECT.toml OUTDIR   the project to a data directory
//                                          (--start-files: and the start files)
//   brino-make unpack DATADIR PROJECTDIR   a data directory (or a disc image
//                                          holding one) back to a project
//   brino-make new PROJECTDIR              a small project to start from
// Exit status (platform/ExitStatus.h): 0 done; 1 the work failed (problems
// are listed, nothing was written by build); 2 usage error.
#include "platform/CommandLineReader.h"
#include "tools/ToolKit.h"
#include "tools/brino-make/Build.h"
#include "tools/brino-make/NewProject.h"
#include "tools/brino-make/Progress.h"
#include "tools/brino-make/StartFiles.h"
#include "tools/brino-make/Unpack.h"

#include "platform/DiscCache.h"
#include "platform/DiscImage.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

const char* const kTool = "brino-make";

// Problems quote data (a configuration's lines, folder names): printed
// printable only.
int Report(const toolkit::Problems& problems, const toolkit::Problems& warnings = {}) {
    return toolkit::ReportProblems(kTool, problems, warnings);
}

} // namespace

int main(int argc, char** argv) {
    CommandLineReader line(kTool,
                           "Builds launcher data directories from a project file (TOML) and PNG "
                           "or BMP pictures, and opens them back up for editing.");
    CLI::App& app = line.App();
    app.require_subcommand(1);
    line.SetExitStatuses("done", "the work failed (problems are listed; build wrote nothing)",
                         "usage error");

    std::string project, outDir, dataDir, projectDir, newDir;
    bool quiet = false, startFiles = false;
    CLI::App* build = app.add_subcommand(
        "build", "build OUTDIR (FILES\\BRINO.INI, the pak file, the sounds) from PROJECT.toml; "
                 "nothing is written when a check fails");
    // --quiet may come before or after the subcommand.
    app.add_flag("-q,--quiet", quiet, "build: no progress bar and no summary");
    build->fallthrough();
    build->add_flag("--start-files", startFiles,
                    "also write autorun.inf, autorun.sh and START HERE.txt at OUTDIR's root, "
                    "titled by the project's [start-files], else by OUTDIR's name");
    build->add_option("PROJECT", project, "the project file")->required();
    build->add_option("OUTDIR", outDir, "the data directory to write")->required();
    CLI::App* unpack = app.add_subcommand(
        "unpack", "write PROJECTDIR/brino.toml, every frame as a PNG and the sounds from DATADIR");
    unpack
        ->add_option("DATADIR", dataDir,
                     "an existing launcher data directory, or a disc image holding one")
        ->required();
    unpack->add_option("PROJECTDIR", projectDir, "a new or empty directory")->required();
    CLI::App* create = app.add_subcommand("new", "write a small starting project to PROJECTDIR");
    create->add_option("PROJECTDIR", newDir, "a new or empty directory")->required();
    if (const EarlyExit end = line.Read(argc, argv, std::cout, std::cerr))
        return *end;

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
                rc = Report({error});
        }
        if (ok && !quiet)
            std::printf("%s: %d frames, %.1f s to read, reduce and pack, %.1f s to write and "
                        "check; %llu MiB decoded in the launcher\n",
                        outDir.c_str(), result.nFrames, result.secondsReading,
                        result.secondsWriting, result.decodedBytes >> 20);
        return ok ? rc : kExitFailed;
    }
    toolkit::Problems problems;
    if (unpack->parsed()) {
        // A disc image is read from its copy unpacked into the disc cache.
        if (DiscImage::LooksLikeImage(dataDir)) {
            DiscFolder folder;
            std::string error;
            if (!PrepareDiscFolder(dataDir, "", StderrDiscProgress(kTool, dataDir), &folder,
                                   &error))
                return Report({error});
            dataDir = folder.dataDir;
        }
        UnpackDataDir(dataDir, projectDir, &problems);
        return Report(problems);
    }
    NewProject(newDir, &problems);
    if (problems.empty())
        std::printf("A new project is in %s: build it with\n  brino-make build %s/brino.toml "
                    "DATADIR\n",
                    newDir.c_str(), newDir.c_str());
    return Report(problems);
}
