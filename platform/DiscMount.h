// A disc image mounted by the desktop's disk service, read-only and without
// root, so that a program on the disc starts from the disc itself. One
// header, two halves chosen by CMake: on POSIX through udisks (`udisksctl
// loop-setup --read-only`, then `udisksctl mount`); on Windows, which
// mounts images itself, never.
//
// Decisions (POSIX):
// - udisksctl is looked for along PATH's absolute entries only, and asked
//   with --no-user-interaction: a desktop that would ask for a password
//   (no session, no polkit rule) refuses at once instead.
// - Every call ends within TIMEOUT (killed past it); what it prints is read,
//   never shown. When the service is missing, refuses or fails, the result
//   is empty and nothing is said: the caller unpacks the image instead.
// - A loop device that was made but could not be mounted (a raw BIN, a file
//   system the kernel does not read) is deleted again. A mount whose root
//   does not hold PROBE (the data's configuration) is not used.
// - An image the service already shows (a loop device over the same file,
//   mounted) is used as it is: later runs do not pile up devices.
// - The mount stays after the launcher ends, since the program started
//   from it outlives the launcher; the desktop's file manager ejects it.
#pragma once

#include <string>

// The mount point of IMAGE (an .iso), or empty. PROBE is a DOS path that
// must exist below the mount point (matched ignoring case).
std::string MountDiscImage(const std::string& image, const std::string& probe,
                           int timeoutSeconds = 10);
