// brino-make new: a small project to start from, which builds at once: four
// introduction frames (a true-colour sunrise, reduced at build time), one
// button with three palette frames, two short sounds and the project file
// with a comment on every key. The button's program is the author's to put
// into the data directory; the project file says where.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The empty folders of a project about to be written (new and unpack): `dir`
// must be missing or empty, then gets art/ and sounds/. False after a problem
// naming `shownDir` and the command `command`.
bool CreateProjectDirs(const std::filesystem::path& dir, const std::string& shownDir,
                       const char* command, std::vector<std::string>* pProblems);

bool NewProject(const std::string& projectDir, std::vector<std::string>* pProblems);
