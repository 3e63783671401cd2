// What a file on the host is, judged by its first bytes and, for batch files
// alone, by its extension: the hand-off decides from this how to start it.
//
// Decisions:
// - Content comes first: an ELF header or a "#!" line is a native program,
//   "MZ" a Windows program, whatever the name says; execute permission bits
//   are not looked at (data copied from a CD marks every file executable, or
//   none).
// - .BAT and .CMD files (any case) carry no mark of their own and are
//   Windows programs by their extension alone.
// - Everything else that is a readable regular file is a document, the empty
//   file included.
// - A file of the disc image in use (ImageDirectory.h) is judged from it.
// - A directory, a missing file and anything that cannot be read as a
//   regular file (no permission, a FIFO or a device in its place) are the
//   three ways of not being a file at all; nothing is opened that could
//   block.
#pragma once

#include <string>

enum class FileKind {
    kNativeProgram,  // ELF or "#!"
    kWindowsProgram, // "MZ", or a .BAT/.CMD file
    kDocument,       // any other readable regular file
    kMissing,        // nothing by that name
    kDirectory,      // a directory in the file's place
    kUnreadable      // there, but not a regular file that can be read
};

FileKind JudgeFile(const std::string& hostPath);
