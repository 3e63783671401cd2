// Fuzzes the wave header reader: any bytes must give a verdict with no read
// outside the input, the same whether judged in memory or from a file
// (where only the header is read), and an accepted file must keep every
// bound the reader states (its data inside the file, rate, channels, sizes within the
// limit). Where the SDL desktop is built, accepted files then go through
// its decoding and chunked conversion too, which must stay within what
// the header promised.
#include "platform/WaveHeader.h"
#include "tests/fuzz/FuzzSupport.h"

#ifdef BRINO_FUZZ_WAVE_SDL
#include "platform/sdl/SdlAudio.h"
#endif

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveInfo info;
    std::string why;
    const bool ok = ReadWaveHeader(data, size, &info, &why);
    FUZZ_CHECK(ok == why.empty());
    // Judged from a file, where only the header is read: the same verdict.
    const std::string path = fuzz::ScratchDir() + "/input.wav";
    fuzz::WriteScratchFile(path, data, size);
    WaveInfo fromFile;
    std::string whyFile;
    FUZZ_CHECK(ReadWaveFile(path.c_str(), NULL, &fromFile, &whyFile) == ok);
    FUZZ_CHECK(whyFile == why);
    FUZZ_CHECK(fromFile.playBytes == info.playBytes && fromFile.frames == info.frames);
    if (!ok)
        return 0;
    FUZZ_CHECK(info.dataOffset >= 12 && info.dataOffset <= size);
    FUZZ_CHECK(info.dataBytes <= size - info.dataOffset);
    FUZZ_CHECK(info.nRate >= kWaveMinRate && info.nRate <= kWaveMaxRate);
    FUZZ_CHECK(info.nChannels >= 1 && info.nChannels <= kWaveMaxChannels);
    FUZZ_CHECK(info.nBlockAlign >= 1);
    FUZZ_CHECK(info.decodedBytes <= kWaveMaxBytes && info.playBytes <= kWaveMaxBytes);
    FUZZ_CHECK(info.HeldBytes() <= kWaveMaxBytes);
    if (info.wFormat != kWaveFormatMsAdpcm && info.wFormat != kWaveFormatImaAdpcm)
        FUZZ_CHECK(info.frames * static_cast<uint64_t>(info.nBlockAlign) <= info.dataBytes);
#ifdef BRINO_FUZZ_WAVE_SDL
    // No audio device: the file is still read, decoded and converted.
    static const bool bNoDevice = [] {
        ::setenv("SDL_AUDIODRIVER", "brino-fuzz-none", 1);
        return true;
    }();
    (void)bNoDevice;
    SdlAudio audio;
    audio.PlayWave(path);
    FUZZ_CHECK(audio.PlayingUntil(0) == -1);
#endif
    return 0;
}
