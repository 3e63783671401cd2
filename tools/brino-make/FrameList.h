// The frame files a project names: each entry of a `frames` list is a file
// or a pattern with * and ? in its last component, relative to the project
// file; each pattern's matches are taken in the natural order of their
// names (NaturalLess: intro_2 before intro_10).
// A pattern that matches nothing and a named file that does not exist are
// problems naming the project file and the pattern.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct FrameFile {
    std::string name;           // as the author sees it: relative, '/' separated
    std::filesystem::path host; // to open
};

bool ExpandFrames(const std::filesystem::path& projectDir, const std::string& projectFile,
                  const std::string& where, const std::vector<std::string>& patterns,
                  std::vector<FrameFile>* pFiles, std::vector<std::string>* pProblems);

// True when `name` matches `pattern` (* any run, ? one character).
bool WildcardMatch(const char* pattern, const char* name);

// Natural order: runs of digits compare as numbers (intro_2 < intro_10),
// everything else byte by byte; names equal as numbers fall back to byte
// order, so the order is total.
bool NaturalLess(const std::string& a, const std::string& b);
