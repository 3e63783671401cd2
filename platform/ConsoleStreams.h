// Standard output and error for a program that may be started without a
// console of its own: on Windows the launcher is a GUI program, so started
// from a command prompt its --help, --version and "brino: ..." lines would
// go nowhere. AttachConsoleStreams gives them the console of the program
// that started it, when it has one and the streams lead nowhere else.
//
// Decisions:
// - Streams already connected (redirected to a file or a pipe, or any
//   POSIX program) are left alone.
// - Started from Explorer there is no console to use: nothing changes, and
//   nothing opens one.
// - One half per system (ConsoleStreams_posix.cpp, ConsoleStreams_win32.cpp).
#pragma once

void AttachConsoleStreams();
