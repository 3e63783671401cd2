// Asynchronous wave playback over SDL audio: one device, opened on the first
// sound; each sound stops the one playing and starts at once. Files in any
// format SDL can load are converted to the device's format. With no audio
// device (servers, containers) every call is silent and cheap: a failed
// open is remembered and never retried.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when the file cannot be loaded or converted (nothing changes then).
    bool PlayWave(const std::string& hostPath);
    // A short built-in chime, the stand-in for the desktop's default sound.
    void PlayDefault();
    void Stop();

private:
    bool Open();
    void Play(const uint8_t* pBytes, uint32_t nBytes);

    uint32_t m_device = 0;
    bool m_bTried = false;
    int m_freq = 0;
    uint16_t m_format = 0;
    uint8_t m_channels = 0;
    std::vector<uint8_t> m_default; // the default chime in the device's format
};
