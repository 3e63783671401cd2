// What went wrong while the launcher's data was loaded, said with the file
// and the directory it was looked for in: the detail of "Error in init.txt"
// and "Error when load pak" on the error output, and brino-check's words.
//
//   FILES\BRINO.INI not found in /media/cdrom
//   cannot read FILES\BRINO.INI in /media/cdrom: Permission denied
//   FILES\SCREEN.PAK not found in /media/cdrom
//   FILES\SCREEN.PAK: cut at byte 5120 of entry 7 (its data needs bytes ...)
//
// The directory is the current one, absolute, as the host names it.
#pragma once

#include "platform/Exceptions.h"
#include "platform/WinTypes.h"

#include <string>

// The configuration file could not be opened or read.
std::string IniOpenProblem(const CFileException& error);

// Entry nEntry of the pak file could not be loaded (PakEntryProblem.h).
std::string PakLoadProblem(LPCTSTR lpszPakFile, WORD nEntry);
