// brino IMAGE: a disc image given in place of the data directory.
//
// The screen is read straight from the image, with no mount and no copy:
// the folder in it holding FILES\BRINO.INI becomes the current directory
// (platform/ImageDirectory.h). Only when a program is about to start is the
// disc made real, mounted or unpacked into the disc cache (the hand-off,
// launcher/DiscStart.h). `brino --forget IMAGE` deletes the unpacked copy
// instead.
//
// Decisions:
// - An image that cannot be read is one line on stderr, "brino: cannot
//   read the disc image IMAGE: REASON", and exit status 2, as for a DIR
//   that cannot be entered. (A cache that cannot take the copy is the
//   hand-off's "Cannot start" box, exit status 1.)
// - Where the build reads no images (Windows, which opens them itself), a
//   message box says how to open the image there as well (DiscImageNotice).
#pragma once

#include "platform/ExitStatus.h"

#include <iosfwd>
#include <string>

// Whether PATH is a file (an image) rather than a directory.
bool IsDiscImage(const std::string& path);

// Enters IMAGE's data folder in place, or with bForget deletes IMAGE's
// unpacked folder below CACHEDIR (empty: the default). Empty to go on, or
// the exit status.
EarlyExit EnterDiscImage(const std::string& image, const std::string& cacheDir, bool bForget,
                         std::ostream& err);
