// Asynchronous wave playback over SDL audio: one device, opened when a sound
// starts and closed once the last one has played out (an open device keeps
// a thread busy even in silence); each sound stops the one playing and
// starts at once. With no audio device (servers, containers) every call is
// silent and cheap: a failed open is remembered and never retried, and it
// is said in one line on stderr, "brino: no sound: REASON" (the sound
// library's own complaints, a screenful from ALSA, are silenced).
//
// Decisions:
// - The device is opened in the play format of platform/WaveHeader.h (44.1
//   kHz, stereo, 16 bits) and SDL changes it to the hardware's itself, so
//   sounds are converted to one fixed format whatever the device.
// - A wave file is read, checked by the wave header reader, decoded and
//   converted once per run; the result is kept by host path and identity
//   (size, modification time, file number), so a sound played on every
//   frame costs no reading or converting. The conversion goes in chunks
//   through an SDL audio stream and its output is bounded by what the
//   header says the sound takes as played, so no file can make it grow
//   past the reader's limit.
// - The device's callback reads the kept samples in place: starting a
//   sound is a pointer swap under the device's lock, with no copy.
#pragma once

#include "platform/FileIdentity.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when the file cannot be loaded or converted, or the wave header
    // reader refuses it (nothing changes then).
    bool PlayWave(const std::string& hostPath);
    // A short built-in chime, the stand-in for the desktop's default sound.
    void PlayDefault();
    void Stop();
    // While a sound plays: the time (ms, on the clock of `now`) when it
    // will have played out; -1 when nothing plays. Once it has played out
    // the device is closed, so no audio thread wakes an idle program.
    int64_t PlayingUntil(int64_t now);

private:
    typedef std::shared_ptr<const std::vector<uint8_t>> Samples;
    struct Kept {
        FileIdentity id;
        Samples samples; // null: the file does not play
    };

    bool Open();
    // The file's samples in the play format, from the kept ones when the
    // file is the one kept; null when it does not play.
    Samples Load(const std::string& hostPath);
    void Play(const Samples& samples);
    static void Feed(void* pUser, uint8_t* pStream, int nLen);

    uint32_t m_device = 0;
    bool m_bTried = false;
    bool m_bRunning = false;
    bool m_bSubsystem = false;
    bool m_bNoAudio = false;
    std::map<std::string, Kept> m_kept;
    Samples m_default; // the default chime in the play format
    // What the device plays; read by its callback under the device's lock.
    Samples m_playing;
    size_t m_nPlayed = 0;
};
