// brino-make unpack: an existing launcher data directory back to a project.
//
// The configuration is read with the launcher's own reader and every frame
// through the launcher's archive reader and picture object, so the project
// holds what the launcher shows. Frames of 8 bits or fewer become 8-bit
// palette PNGs with their pixels and colour table exactly; frames of more
// bits become RGB PNGs (a build reduces them again). The sound files are
// copied beside. The method is the archive's when all entries share one,
// "smallest" otherwise. Building the result gives the same configuration
// file byte for byte when it was written one line per value with CR LF (and,
// without buttons, with a button frame count of 0, which a project cannot
// hold).
// PROJECTDIR must be new or empty: nothing of the author's is overwritten.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// nMemoryBudget: the launcher's memory budget of decoded pictures to keep to
// (0: its default); frames over it are not decoded, as the launcher would
// not decode them.
bool UnpackDataDir(const std::string& dataDir, const std::string& projectDir,
                   std::vector<std::string>* pProblems, uint64_t nMemoryBudget = 0);
