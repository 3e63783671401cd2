// The one reader of wave file headers: what a wave file holds, checked
// against the bounds within which the launcher plays it. The sound call,
// the desktop's conversion, brino-check and brino-make all ask it, so what
// one refuses the others refuse too.
//
// Decisions:
// - A wave file is judged by its header alone: the RIFF header, the chunk
//   headers and the format chunk, read where they lie; sizes are checked
//   against the file's length, so nothing a header says is believed before
//   the bytes it describes are there. Whole files are read only to be
//   played, and only up to kWaveMaxBytes.
// - Formats: PCM of 8, 16, 24 or 32 bits, IEEE float of 32 bits, A-law and
//   mu-law of 8 bits, MS ADPCM and IMA ADPCM of 4 bits, and the extensible
//   form of PCM and float. Anything else is refused.
// - Bounds: a sample rate of kWaveMinRate to kWaveMaxRate Hz (telephone to
//   studio rates; 1 Hz is no device's rate), 1 to kWaveMaxChannels
//   channels, a block alignment that matches the format, a "fmt " chunk
//   before the "data" chunk, at most kWaveMaxChunks chunks before the data,
//   and a data chunk that lies within the file.
// - Sizes: the samples decoded (before any change of rate) and the samples
//   as played (kWavePlayRate Hz, stereo, 16 bits) are worked out in 64 bits
//   from the header, ADPCM rounded up to whole blocks, and each must be at
//   most kWaveMaxBytes. So no allocation a wave file leads to is larger.
// - The RIFF chunk's own size is not looked at: writers that stream often
//   leave it wrong, and the chunks themselves are bounded by the file.
// - A trailing part of a block in the data is ignored, as players do.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

const int kWaveMinRate = 4000;
const int kWaveMaxRate = 192000;
const int kWaveMaxChannels = 8;
// Chunks before the data chunk (real files have a handful).
const int kWaveMaxChunks = 256;
// The largest wave file, and the largest size its samples may take decoded
// or as played: 64 MiB, a little over 6 minutes as played.
const uint64_t kWaveMaxBytes = uint64_t(64) << 20;

// The format sounds are played in: 44.1 kHz, stereo, 16-bit samples.
const int kWavePlayRate = 44100;
const int kWavePlayChannels = 2;
const int kWavePlayBytesPerFrame = 4;

const WORD kWaveFormatPcm = 1;
const WORD kWaveFormatMsAdpcm = 2;
const WORD kWaveFormatFloat = 3;
const WORD kWaveFormatALaw = 6;
const WORD kWaveFormatMuLaw = 7;
const WORD kWaveFormatImaAdpcm = 0x11;
const WORD kWaveFormatExtensible = 0xFFFE;

struct WaveInfo {
    WORD wFormat = 0;          // one of the formats above; extensible resolved to PCM or float
    int nChannels = 0;         //
    int nRate = 0;             // samples per second
    int nBits = 0;             // bits per sample as stored
    int nBlockAlign = 0;       // bytes per block (a frame, or an ADPCM block)
    uint64_t dataOffset = 0;   // where the samples begin in the file
    uint64_t dataBytes = 0;    // the data chunk's size
    uint64_t frames = 0;       // sample frames (ADPCM: at most this many)
    uint64_t decodedBytes = 0; // the frames decoded, before any change of rate
    uint64_t playBytes = 0;    // the frames as played (see kWavePlayRate)

    // What the launcher holds for this sound while it may play: the larger
    // of the file's samples and the samples as played.
    uint64_t HeldBytes() const { return playBytes > dataBytes ? playBytes : dataBytes; }
};

// Reads the header of a whole wave file held in memory. False with *pWhy
// (a phrase such as "its sample rate of 1 Hz is outside 4000 to 192000
// Hz") when the file is not a wave file or lies outside the bounds.
bool ReadWaveHeader(const BYTE* pFile, size_t nFile, WaveInfo* pInfo, std::string* pWhy);

// Reads the header of the wave file at `lpszPath` (a DOS or host path, as
// CFile takes) into *pInfo and, when pBytes is not NULL, the whole file
// into *pBytes. False with *pWhy when the file cannot be read or is
// refused (a file over kWaveMaxBytes is refused unread).
bool ReadWaveFile(const char* lpszPath, std::vector<BYTE>* pBytes, WaveInfo* pInfo,
                  std::string* pWhy);

// How long `playBytes` bytes play at the play format, in milliseconds.
int64_t WavePlayMilliseconds(uint64_t playBytes);
