// Opening a document or a link with the desktop's default application, where
// the system itself offers that as one call.
//
// - Windows: the shell's "open" verb (ShellExecuteEx), in the current
//   directory, waiting only until the shell has handed the file over, so
//   that a launcher that exits at once does not cut the hand-over short.
// - POSIX systems have no such call: there the hand-off starts the opener
//   program itself (xdg-open or what BRINO_OPEN names), and this reports
//   ENOSYS.
#pragma once

#include <cstdint>
#include <string>

// The id of the process that opened `target` (a host path or a link), 0 when
// it was opened by a program that was already running, or -1 with errno set:
// ENOENT when the file is not there, ENOEXEC when no application is
// associated with it, EACCES when access was refused, EIO otherwise.
intptr_t ShellOpen(const std::string& target);
