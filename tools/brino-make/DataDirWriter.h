// Writing a launcher data directory as one step: the files of a build go
// into a fresh sibling directory, which is checked there with brino-check's
// own check and only then takes the place of the old directory.
//
// Decisions:
// - Nothing the author put into the output is ever removed. What the old
//   directory holds besides the files written (programs, read-me files,
//   folders, symbolic links) is carried over into the new one: files as hard
//   links (copies where the file system has none), links as links with the
//   same target, folders with their mode, special bits and (where this
//   process may) owner. The build's own files are written anew through new
//   scratch files, never through a link or a name that was already there; a
//   folder on the way to one of them that is a symbolic link is refused.
// - The swap is two renames: the old directory to ".NAME.brino-make-TAG-old",
//   the new one to its place. Then whatever the old one holds that the new
//   one lacks or holds in an older state (files the author added or replaced
//   while the build ran) moves over; the old directory goes only once it
//   holds nothing but the build's previous output and copies of what is in
//   the new one. What cannot be merged stays there, and the build says so.
// - Every work directory holds a marker naming it (".brino-make-work");
//   leftovers of stopped builds are dealt with only when their marker names
//   them, for this output, and their process has ended: a swapped-out
//   directory is put back when the output is missing, else merged into it as
//   above; a fresh one is removed. A folder of similar name without the
//   marker, or a running build's, is left alone.
// - The output is resolved once (ResolveOutputDir): an output that is a
//   symbolic link (to a USB stick) is written where it points; a mount point
//   is refused, since no rename can replace it.
// - Every problem the check finds stops the build, except programs that do
//   not exist: programs are the author's to put into the data directory and
//   may come after the build, so those are warnings.
#pragma once

#include "pak/PakWriter.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct DataDirFile {
    std::string dosPath;             // inside the data directory, as the configuration holds it
    std::vector<BYTE> bytes;         // the content, unless `pak` is given
    const CPakWriter* pak = nullptr; // the archive to write there
};

// The output directory as the build writes it: absolute, symbolic links
// followed (an existing output that is a link is the folder it points to).
std::filesystem::path ResolveOutputDir(const std::string& outDir);

// `outDir` as ResolveOutputDir gives it.
bool WriteDataDir(const std::filesystem::path& outDir, const std::vector<DataDirFile>& files,
                  std::vector<std::string>* pProblems, std::vector<std::string>* pWarnings);

// The writer's steps, for tests that stop it at each (a test's hook may end
// the process there, as an interruption would).
enum class WriterStep {
    kWorkDirMade = 1, // leftovers dealt with, the fresh work directory made
    kCarriedOver,     // the old directory's content linked into it
    kWritten,         // the build's files written
    kChecked,         // checked as brino-check checks
    kOldMarked,       // the old directory marked as a work directory
    kSwappedOut,      // the old directory renamed aside
    kSwappedIn,       // the new one renamed into place
    kMerged,          // what the old one held besides moved over
    kDone
};
void SetWriterStepHook(std::function<void(WriterStep)> hook);
