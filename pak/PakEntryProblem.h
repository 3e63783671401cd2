// Why an entry of a pak file cannot be read, in a few words for a person:
// said on the error output and by brino-check after LoadPakEntry or
// PakPeekEntry failed, so an author learns which file and what is wrong.
//
// The entry is looked at by the reader's own steps (directory value, entry
// header, packed data, decoded size); the first step that fails names the
// problem:
//   "not found"                                   the file does not exist
//   "cannot be opened: REASON"                    another open error
//   "cut at byte N, before entry E's place in the directory (bytes A to
//    B)"                                          a short directory
//   "cut at byte N of entry E (its header needs bytes A to B)"
//   "cut at byte N of entry E (its data needs bytes A to B)"
//   "entry E declares N decoded bytes, which no picture has"
// and, when every step passes (memory ran out, or the file changed since):
//   "entry E could not be read".
#pragma once

#include "platform/WinTypes.h"

#include <string>

std::string PakEntryProblem(LPCTSTR lpszPakFile, WORD nEntry);
