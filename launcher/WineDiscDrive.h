// A Windows program started from a disc image's copy sees the disc as a
// CD-ROM drive with the disc's volume label, as installers that look for
// their CD expect. One header, two halves chosen by CMake: on POSIX the
// drive is made in Wine's prefix; on Windows, which runs programs itself,
// nothing is done.
//
// Decisions (POSIX):
// - The prefix is $WINEPREFIX, else ~/.wine. A prefix that does not exist
//   yet is left alone: the program then starts from its host path (Z:).
// - The drive is the first letter from D: to Y: that the prefix does not
//   use (neither a drive nor a device), or the letter that already shows
//   this copy; no other drive of the user's is changed or removed. It is
//   made a CD-ROM drive in Wine's registry (HKLM\Software\Wine\Drives) and
//   labelled through Wine's .windows-label file in the copy's root. Wine
//   reads drive types when its session starts, so the launcher waits (10 s
//   at most) for the session its registry change ran in to end; a session
//   other Wine programs keep open is never ended: the drive then shows as
//   an ordinary one, and stderr says so.
// - A disc mounted by the desktop (read-only) gets no label file: Wine
//   shows the mount as it finds it.
// - The drive stays after the launcher ends (the program outlives it);
//   `brino --forget IMAGE` deletes the copy, which leaves the letter
//   leading nowhere until it is taken again.
#pragma once

#include "launcher/core/StartPlan.h"

#include <string>
#include <vector>

// The argv that starts PLAN's Windows program from the current disc's
// drive (see CurrentDisc()), making the drive first; PLAN's own argv when
// there is no current disc or no drive can be made (*pNote then says why,
// or is empty).
std::vector<std::string> WineDiscArgv(const StartPlan& plan, std::string* pNote);
