// brino-make new: a small project to start from, which builds at once: four
// introduction frames (a true-colour sunrise, reduced at build time), one
// button with three palette frames, two short sounds and the project file
// with a comment on every key. The button's program is the author's to put
// into the data directory; the project file says where.
#pragma once

#include <string>
#include <vector>

bool NewProject(const std::string& projectDir, std::vector<std::string>* pProblems);
