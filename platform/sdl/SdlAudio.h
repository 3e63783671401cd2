// Asynchronous wave playback over SDL audio: one device, opened when a sound
// starts and closed once the last one has played out (an open device keeps
// a thread busy even in silence); each sound stops the one playing and
// starts at once. Files in any format SDL can load are converted to the
// device's format. With no audio device (servers, containers) every call is
// silent and cheap: a failed open is remembered and never retried, and it
// is said in one line on stderr, "brino: no sound: REASON" (the sound
// library's own complaints, a screenful from ALSA, are silenced).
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
    // While a sound is queued: the time (ms, on the clock of `now`) when it
    // will have played out; -1 when nothing plays. Once it has played out
    // the device is paused, so no audio thread wakes an idle program.
    int64_t PlayingUntil(int64_t now);

private:
    bool Open();
    void Play(const uint8_t* pBytes, uint32_t nBytes);

    uint32_t m_device = 0;
    bool m_bTried = false;
    bool m_bRunning = false;
    bool m_bSubsystem = false;
    bool m_bNoAudio = false;
    int m_freq = 0;
    uint16_t m_format = 0;
    uint8_t m_channels = 0;
    std::vector<uint8_t> m_default; // the default chime in the device's format
};
