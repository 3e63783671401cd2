// Reading and bounding wave file headers; the policy is in WaveHeader.h.
//
// Corner cases and what happens:
// - fewer than 12 bytes, or no "RIFF" ... "WAVE" at the start: not a wave
//   file ("RIFX", big-endian, included);
// - a chunk header cut short before "data" was found: no data chunk;
// - "data" before "fmt ", or a "fmt " chunk shorter than 16 bytes or
//   running past the end: refused;
// - a data chunk longer than what follows it in the file: refused (the
//   header does not match its data);
// - more than kWaveMaxChunks chunks before the data: refused, so that no
//   file costs more than a few hundred small reads to judge;
// - every size is worked out in 64 bits, so no header value can wrap.
#include "platform/WaveHeader.h"

#include "platform/Exceptions.h"
#include "platform/File.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <new>

namespace {

const uint64_t kPlayRate = static_cast<uint64_t>(kWavePlayRate);

uint32_t Le16(const BYTE* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Le32(const BYTE* p) {
    return Le16(p) | Le16(p + 2) << 16;
}

std::string Num(uint64_t n) {
    return std::to_string(n);
}

std::string OsError(long lOsError) {
    return std::strerror(static_cast<int>(lOsError > 0 ? lOsError : EIO));
}

bool Refuse(std::string* pWhy, const std::string& why) {
    *pWhy = why;
    return false;
}

// The tail every extensible subformat GUID shares after its format code.
const BYTE kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Checks the format chunk's values; fills the format fields of *pInfo.
bool ReadFormat(const BYTE* p, uint64_t nSize, WaveInfo* pInfo, std::string* pWhy) {
    WORD wFormat = static_cast<WORD>(Le16(p));
    const int nChannels = static_cast<int>(Le16(p + 2));
    const uint32_t nRate = Le32(p + 4);
    const int nBlockAlign = static_cast<int>(Le16(p + 12));
    const int nBits = static_cast<int>(Le16(p + 14));
    if (wFormat == kWaveFormatExtensible) {
        if (nSize < 40 || Le16(p + 16) < 22)
            return Refuse(pWhy, "its extensible format chunk is cut short");
        wFormat = static_cast<WORD>(Le16(p + 24));
        if (std::memcmp(p + 26, kGuidTail, sizeof kGuidTail) != 0 ||
            (wFormat != kWaveFormatPcm && wFormat != kWaveFormatFloat))
            return Refuse(pWhy, "its extensible format is neither PCM nor IEEE float");
    }
    int nHeaderBytes = 0; // ADPCM: the bytes of a block's header per channel
    int nDecodedBytes = 0;
    bool bBitsFit = false;
    switch (wFormat) {
    case kWaveFormatPcm:
        bBitsFit = nBits == 8 || nBits == 16 || nBits == 24 || nBits == 32;
        nDecodedBytes = nBits == 8 ? 1 : (nBits == 16 ? 2 : 4);
        break;
    case kWaveFormatFloat:
        bBitsFit = nBits == 32;
        nDecodedBytes = 4;
        break;
    case kWaveFormatALaw:
    case kWaveFormatMuLaw:
        bBitsFit = nBits == 8;
        nDecodedBytes = 2;
        break;
    case kWaveFormatMsAdpcm:
    case kWaveFormatImaAdpcm:
        bBitsFit = nBits == 4;
        nDecodedBytes = 2;
        nHeaderBytes = wFormat == kWaveFormatMsAdpcm ? 7 : 4;
        break;
    default:
        return Refuse(pWhy, "its format " + Num(wFormat) +
                                " is not one that plays (PCM, IEEE float, A-law, mu-law, "
                                "MS or IMA ADPCM)");
    }
    if (nChannels < 1 || nChannels > kWaveMaxChannels)
        return Refuse(pWhy, "it has " + Num(static_cast<uint64_t>(nChannels)) + " channels (1 to " +
                                Num(kWaveMaxChannels) + " play)");
    if (nRate < static_cast<uint32_t>(kWaveMinRate) || nRate > static_cast<uint32_t>(kWaveMaxRate))
        return Refuse(pWhy, "its sample rate of " + Num(nRate) + " Hz is outside " +
                                Num(kWaveMinRate) + " to " + Num(kWaveMaxRate) + " Hz");
    if (!bBitsFit)
        return Refuse(pWhy, "its " + Num(static_cast<uint64_t>(nBits)) +
                                "-bit samples do not suit its format");
    const bool bAdpcm = nHeaderBytes != 0;
    if (bAdpcm ? nBlockAlign <= nHeaderBytes * nChannels
               : nBlockAlign != nChannels * ((nBits + 7) / 8))
        return Refuse(pWhy, "its block alignment of " + Num(static_cast<uint64_t>(nBlockAlign)) +
                                " bytes does not match " + Num(static_cast<uint64_t>(nChannels)) +
                                " channels of " + Num(static_cast<uint64_t>(nBits)) + " bits");
    pInfo->wFormat = wFormat;
    pInfo->nChannels = nChannels;
    pInfo->nRate = static_cast<int>(nRate);
    pInfo->nBits = nBits;
    pInfo->nBlockAlign = nBlockAlign;
    // Kept for the sizes: the decoded sample size, and for ADPCM the frames
    // a block holds (its header's sample or two, then two samples a byte).
    pInfo->decodedBytes = static_cast<uint64_t>(nDecodedBytes);
    if (bAdpcm)
        pInfo->frames =
            static_cast<uint64_t>((nBlockAlign - nHeaderBytes * nChannels) * 2 / nChannels +
                                  (wFormat == kWaveFormatMsAdpcm ? 2 : 1));
    return true;
}

// Reads `n` bytes at `offset` of the file into `p`; false when the file
// holds fewer.
typedef std::function<bool(uint64_t offset, BYTE* p, size_t n)> ReadAt;

// The header walk, over a file of `n` bytes read through `read`: only the
// RIFF header, the chunk headers and the start of the format chunk are read.
bool ParseWave(const ReadAt& read, uint64_t n, WaveInfo* pInfo, std::string* pWhy) {
    *pInfo = WaveInfo();
    if (n > kWaveMaxBytes)
        return Refuse(pWhy, "it is " + Num(n) + " bytes, more than the " +
                                Num(kWaveMaxBytes >> 20) + " MiB a wave file may be");
    BYTE riff[12];
    if (n < 12 || !read(0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Refuse(pWhy, "it is not a wave file (no RIFF WAVE header)");
    bool bFormat = false;
    uint64_t pos = 12;
    for (int nChunks = 0;; ++nChunks) {
        BYTE chunk[8];
        if (n - pos < 8 || !read(pos, chunk, 8))
            return Refuse(pWhy, "it has no data chunk");
        // Real files have a handful of chunks; a file of millions of empty
        // ones would only cost time.
        if (nChunks == kWaveMaxChunks)
            return Refuse(pWhy,
                          "it has more than " + Num(kWaveMaxChunks) + " chunks before its data");
        const uint64_t nSize = Le32(chunk + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !bFormat) {
            // The format's fields, with the extensible form's, fit in 40 bytes.
            BYTE format[40] = {};
            if (nSize < 16 || nSize > n - body ||
                !read(body, format, static_cast<size_t>(nSize < 40 ? nSize : 40)))
                return Refuse(pWhy, "its format chunk is cut short");
            if (!ReadFormat(format, nSize, pInfo, pWhy))
                return false;
            bFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!bFormat)
                return Refuse(pWhy, "it has no format chunk before its data");
            if (nSize > n - body)
                return Refuse(pWhy, "its data chunk says " + Num(nSize) +
                                        " bytes but the file holds " + Num(n - body) + " after it");
            pInfo->dataOffset = body;
            pInfo->dataBytes = nSize;
            break;
        }
        // Chunks are padded to an even size; a pad byte missing at the end
        // of the file only ends the walk.
        const uint64_t next = body + nSize + (nSize & 1);
        if (next > n)
            return Refuse(pWhy, "it has no data chunk");
        pos = next;
    }

    const uint64_t align = static_cast<uint64_t>(pInfo->nBlockAlign);
    const uint64_t channels = static_cast<uint64_t>(pInfo->nChannels);
    const uint64_t sampleBytes = pInfo->decodedBytes;
    if (pInfo->frames != 0) // ADPCM: whole blocks, a part block rounded up
        pInfo->frames *= (pInfo->dataBytes + align - 1) / align;
    else
        pInfo->frames = pInfo->dataBytes / align;
    // frames <= 2 * 64 MiB here, so no product below comes near 2^64.
    pInfo->decodedBytes = pInfo->frames * channels * sampleBytes;
    const uint64_t rate = static_cast<uint64_t>(pInfo->nRate);
    pInfo->playBytes = (pInfo->frames * kPlayRate + rate - 1) / rate * kWavePlayBytesPerFrame;
    const std::string limit = Num(kWaveMaxBytes >> 20) + " MiB limit";
    if (pInfo->decodedBytes > kWaveMaxBytes)
        return Refuse(pWhy, "its samples decode to " + Num(pInfo->decodedBytes) +
                                " bytes, more than the " + limit);
    if (pInfo->playBytes > kWaveMaxBytes)
        return Refuse(pWhy, "its samples take " + Num(pInfo->playBytes) +
                                " bytes as played (44.1 kHz, stereo, 16 bits), more than the " +
                                limit);
    return true;
}

} // namespace

bool ReadWaveHeader(const BYTE* pFile, size_t nFile, WaveInfo* pInfo, std::string* pWhy) {
    const ReadAt read = [pFile, nFile](uint64_t offset, BYTE* p, size_t n) {
        if (offset > nFile || n > nFile - offset)
            return false;
        std::memcpy(p, pFile + offset, n);
        return true;
    };
    return ParseWave(read, nFile, pInfo, pWhy);
}

bool ReadWaveFile(const char* lpszPath, std::vector<BYTE>* pBytes, WaveInfo* pInfo,
                  std::string* pWhy) {
    *pInfo = WaveInfo();
    if (pBytes != NULL)
        pBytes->clear();
    try {
        CFile file;
        CFileException error;
        if (!file.Open(lpszPath, CFile::modeRead | CFile::typeBinary, &error))
            return Refuse(pWhy, "it cannot be opened (" + OsError(error.m_lOsError) + ")");
        const uint64_t nLength = file.GetLength();
        if (pBytes == NULL) {
            // The header alone, read where it lies.
            const ReadAt read = [&file](uint64_t offset, BYTE* p, size_t n) {
                file.Seek(static_cast<int64_t>(offset), CFile::begin);
                size_t nRead = 0;
                while (nRead < n) {
                    const UINT got = file.Read(p + nRead, static_cast<UINT>(n - nRead));
                    if (got == 0)
                        return false;
                    nRead += got;
                }
                return true;
            };
            return ParseWave(read, nLength, pInfo, pWhy);
        }
        if (nLength > kWaveMaxBytes)
            return ParseWave(ReadAt(), nLength, pInfo, pWhy); // refused unread
        pBytes->resize(static_cast<size_t>(nLength));
        size_t nRead = 0;
        while (nRead < pBytes->size()) {
            UINT n = file.Read(pBytes->data() + nRead, static_cast<UINT>(pBytes->size() - nRead));
            if (n == 0)
                break;
            nRead += n;
        }
        pBytes->resize(nRead); // a file that shrank while read is judged as it was read
    } catch (const std::bad_alloc&) {
        if (pBytes != NULL)
            pBytes->clear();
        return Refuse(pWhy, "there is not enough memory to read it");
    } catch (const CFileException& e) {
        if (pBytes != NULL)
            pBytes->clear();
        return Refuse(pWhy, "it cannot be read (" + OsError(e.m_lOsError) + ")");
    }
    return ReadWaveHeader(pBytes->data(), pBytes->size(), pInfo, pWhy);
}

int64_t WavePlayMilliseconds(uint64_t playBytes) {
    // 64 bits: a product in 32 would wrap for sounds past about 24 seconds.
    return static_cast<int64_t>(playBytes * 1000 / (kPlayRate * kWavePlayBytesPerFrame));
}
