// The few calls on an open file that differ between POSIX and Windows, for
// CFile. Each system's half (HostFile_posix.cpp, HostFile_win32.cpp) is
// chosen by CMake; File.cpp itself speaks the C library's descriptors,
// which both systems have.
#pragma once

#include <cstdint>

namespace host_file {

// Flags every open adds: binary mode, and not inherited by started programs
// (close-on-exec on POSIX, O_NOINHERIT on Windows).
extern const int kOpenFlags;
// Added to a read-only open so that it does not wait for a FIFO's writer;
// 0 where opens never wait. ClearNoWait sets the descriptor back.
extern const int kOpenNoWait;
void ClearNoWait(int fd);
// The open file's length, or -1 with errno set. On Windows the run-time
// library's stat holds 32-bit sizes, so the length has its own call.
int64_t Length(int fd);

} // namespace host_file
