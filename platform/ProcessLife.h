// Whether a process still runs, by its id: brino-make names its work
// directories after its own process and removes those whose process has
// ended. One header, a POSIX half and a Windows half (ProcessLife_posix.cpp,
// ProcessLife_win32.cpp); the build compiles its own system's half.
#pragma once

// This process's id.
unsigned long CurrentProcessId();
// True only when the system says no process `pid` runs; a process that runs
// or that cannot be asked about counts as running.
bool ProcessHasEnded(unsigned long pid);
