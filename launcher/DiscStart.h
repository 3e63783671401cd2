// Before a program starts from a disc image that the screen was read from
// in place (`brino IMAGE`): a program cannot run from inside a file, so the
// disc is made real first, and only then (a dry run, a link and a line
// naming nothing on the disc never make it real).
//
// - Where the desktop offers it, the image is mounted read-only without
//   root (platform/DiscMount.h) and the program starts from the mount.
// - Otherwise, silently, it is unpacked once into the disc cache
//   (platform/DiscCache.h), with the bar on stderr and, in the screen's
//   window, a progress line along its foot once that takes more than a
//   moment (PROGRESS gets the fraction done, 0 to 1).
// - The folder holding the configuration on the real disc becomes the
//   current directory and the current disc, as if brino had been given it.
#pragma once

#include <functional>
#include <string>

// Whether the current directory is a disc image read in place.
bool DiscReadInPlace();

// Makes the disc real as above, with CACHEDIR for the cache (empty: the
// default). True when done; false with *pError set (why the disc cannot be
// made real: the cache's disk is full...).
bool MakeDiscReal(const std::string& cacheDir, const std::function<void(double)>& progress,
                  std::string* pError);
