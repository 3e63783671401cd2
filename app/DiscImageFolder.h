// brino IMAGE: a disc image given in place of the data directory.
//
// The image is unpacked once into the disc cache (platform/DiscCache.h),
// with a progress bar on stderr when that takes more than a moment, and the
// folder holding FILES\BRINO.INI is entered as a DIR would be; the programs
// the launcher starts run from there. `brino --forget IMAGE` deletes the
// unpacked copy instead.
//
// Decisions:
// - An image that cannot be read is one line on stderr, "brino: cannot
//   read the disc image IMAGE: REASON", and exit status 2, as for a DIR
//   that cannot be entered; a cache that cannot be written is exit status 1.
// - Where the build reads no images (Windows, which opens them itself), a
//   message box says how to open the image there as well (DiscImageNotice).
#pragma once

#include "platform/ExitStatus.h"

#include <iosfwd>
#include <string>

// Whether PATH is a file (an image) rather than a directory.
bool IsDiscImage(const std::string& path);

// Enters IMAGE's unpacked folder below CACHEDIR (empty: the default), or
// with bForget deletes it. Empty to go on, or the exit status.
EarlyExit EnterDiscImage(const std::string& image, const std::string& cacheDir, bool bForget,
                         std::ostream& err);
