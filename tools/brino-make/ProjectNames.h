// A project's names and the data directory's names file
// (launcher/core/NamesFile.h): what `build` writes there and what `unpack`
// brings back.
//
// Decisions:
// - The build writes the names file only when the project names something
//   (a title or a button, in any language): data without names stays as it
//   was, and its names are derived.
// - A names file already in the output when the project names nothing is
//   the author's (or an earlier build's) and is kept, like every file of
//   theirs; the build warns that the launcher shows its names.
// - The build warns about a button named in some language but without a
//   default name, and, when the project names some buttons, about each it
//   does not: screen readers say the derived name there.
// - Unpack takes the names the file holds rightly for the buttons there
//   are; a button the file does not name gets no name (not a made-up one),
//   so building again writes the same names and nothing more.
#pragma once

#include "launcher/core/NamesFile.h"
#include "tools/brino-make/DataDirWriter.h"
#include "tools/brino-make/ProjectFile.h"

#include <filesystem>
#include <string>
#include <vector>

// The names of `project` as the names file holds them.
NamesFile NamesOfProject(const Project& project);

// Adds the names file to `pFiles` when the project names something, with
// the warnings above; `outDir` is the output as ResolveOutputDir gives it.
void AddNamesFile(const Project& project, const std::filesystem::path& outDir,
                  std::vector<DataDirFile>* pFiles, std::vector<std::string>* pWarnings);

// Sets the names of `pProject` (its buttons already read) from the names
// file of the data directory that is the current directory. False, with a
// problem appended, when that file lies outside the data directory (through
// a link): unpack reads only the data's own files.
bool UnpackNames(Project* pProject, std::vector<std::string>* pProblems);
