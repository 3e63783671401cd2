// Writing a file whole: the bytes go to a scratch file beside the target,
// created new (never opened through a name that is already there, so a link
// or a file planted under the scratch name is neither followed nor
// truncated), and the scratch file is then renamed over the target.
//
// Decisions:
// - The scratch name is TARGET.partial; when something already has that
//   name (a leftover of a stopped run, someone else's file), TARGET.partial-2,
//   -3 ... are tried, and what is there is left alone.
// - A failed write removes its own scratch file and nothing else; the target
//   is untouched until the rename.
// - Paths are host paths.
#pragma once

#include <cstddef>
#include <string>

// Creates a file at `hostPath` that did not exist and writes the bytes to it.
// False with *pErr set to an errno value when it existed or cannot be written
// (a half-written file is removed).
bool WriteNewFile(const std::string& hostPath, const void* pData, size_t nSize, int* pErr);

// Writes the bytes to a new scratch file beside `hostTarget`; *pScratch gets
// its name. `bExecutable` makes it runnable by everyone (0755) instead of 0644.
bool WriteScratchFile(const std::string& hostTarget, const void* pData, size_t nSize,
                      bool bExecutable, std::string* pScratch, int* pErr);

// WriteScratchFile, then the rename over the target. False with *pErr set;
// nothing of the attempt is left.
bool WriteFileWhole(const std::string& hostTarget, const void* pData, size_t nSize,
                    bool bExecutable, int* pErr);
