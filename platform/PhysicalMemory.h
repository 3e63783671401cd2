// How much physical memory the machine has: the launcher's default memory
// budget is a share of it. One header, a POSIX half and a Windows half
// (PhysicalMemory_posix.cpp, PhysicalMemory_win32.cpp); the build compiles
// its own system's half. Plain types only, so that the Windows half's
// system header never meets the platform layer's own names.
#pragma once

#include <cstdint>

// The machine's physical memory in bytes; 0 when the system does not say.
uint64_t GetPhysicalMemoryBytes();
