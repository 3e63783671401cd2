// The few kernel and run-time library calls that the portable platform code
// needs on Windows, behind plain types. Their home is here because the
// system headers that declare them (windows.h, process.h, direct.h) clash
// with the names of our own platform layer and may not meet it in one file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

// Full path of the running executable.
std::string ModulePath();

// Renames `from` to `to`, replacing `to` when it exists (MoveFileEx);
// false with errno set.
bool MoveReplacing(const char* from, const char* to);

// The run-time library's _chdir: 0 on success, -1 with errno set.
int ChangeDirectory(const char* path);

// Starts `path` with `argv` through the run-time library's _spawnv in
// _P_NOWAIT mode and lets it go: the returned process handle is closed at
// once. Arguments holding blanks or quotes are quoted so that the program's
// own start-up code splits its command line back into exactly `argv`.
// Returns the program's process id, or -1 with errno set.
intptr_t SpawnNoWait(const std::string& path, const std::vector<std::string>& argv);

// `arg` as one argument of a command line, quoted only when needed.
std::string QuoteArgument(const std::string& arg);

} // namespace win32
