// DOS paths from the data on the host's file system.
//
// Every path the configuration gives uses backslashes and was often written
// in upper case on a CD. ResolveDosPath turns one into a host path: each
// backslash becomes the host separator; on a case-sensitive file system a
// path that does not exist as written is matched case-insensitively (ASCII),
// component by component, the exact name winning over other spellings and
// the first in byte order among several. A name with bytes beyond ASCII is
// also tried as the data's code page reads it (CodePage.h), in UTF-8 as the
// host names files, ignoring case in any script. Components that match nothing are
// kept as written, so the result of a missing file names what was asked for.
// Everything that opens, changes into or starts something goes through here.
#pragma once

#include <string>

std::string ResolveDosPath(const char* lpszPath);
