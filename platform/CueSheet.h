// CueSheet: the little of a cue sheet that finds a disc's data track.
//
// Only the first FILE and the first TRACK are read: a data disc's file
// system starts in track 1. The track must be MODE1/2048, MODE1/2352 or
// MODE2/2352 (an audio first track is no data disc), its file BINARY.
//
// Decisions:
// - The FILE name is outside input: a bare file name in the cue sheet's own
//   folder only (no '/', '\', "..", no drive), so a cue sheet cannot make
//   brino read a file elsewhere.
// - Sheets over kMaxBytes are refused rather than read.
#pragma once

#include <string>

struct CueTrack {
    std::string binName; // as written in the sheet
    int nSectorSize = 0; // 2048 or 2352
};

const size_t kMaxCueSheetBytes = 64 * 1024;

// Reads TEXT (a cue sheet's contents). Returns false with *pError set.
bool ParseCueSheet(const std::string& text, CueTrack* pTrack, std::string* pError);
