// Writing a launcher data directory as one step: the files of a build go
// into a fresh sibling directory, which is checked there with brino-check's
// own check and only then takes the place of the old directory.
//
// Decisions:
// - What the old directory holds besides the files written (the author's
//   programs, read-me files) is carried over into the new one as hard links
//   (copies where the file system has none). Files are always written anew
//   beside their target and renamed, never through a link, so the old
//   directory is not touched until the swap.
// - The swap is two renames: the old directory to a sibling name, the new one
//   to its place; the old one is removed last. A build stopped before the
//   swap leaves the old directory as it was and a sibling ".NAME.brino-make-PID"
//   directory; no half-written file is ever in the data directory. The next
//   build of NAME removes those whose process has ended (a swapped-out
//   "-PID-old" one only when NAME itself is there).
// - Every problem the check finds stops the build, except programs that do
//   not exist: programs are the author's to put into the data directory and
//   may come after the build, so those are warnings.
#pragma once

#include "pak/PakWriter.h"

#include <filesystem>
#include <string>
#include <vector>

struct DataDirFile {
    std::string dosPath;             // inside the data directory, as the configuration holds it
    std::vector<BYTE> bytes;         // the content, unless `pak` is given
    const CPakWriter* pak = nullptr; // the archive to write there
};

bool WriteDataDir(const std::filesystem::path& outDir, const std::vector<DataDirFile>& files,
                  std::vector<std::string>* pProblems, std::vector<std::string>* pWarnings);
