#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library writes every failed step of its search for a sound card
// on stderr, eight lines on a machine without one. SDL loads it by name at
// run time; loading it first and giving it a quiet error handler keeps those
// lines back. Without the library there is nothing to silence.
void SilenceAlsa() {
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (lib == NULL)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(lib, "snd_lib_error_set_handler")))
        set(QuietAlsa);
    // The library stays loaded, with its handler, for SDL to use.
}

// The one line that says there is no sound, once per process.
void SayNoSound() {
    static bool s_bSaid = false;
    if (s_bSaid)
        return;
    s_bSaid = true;
    std::fprintf(stderr, "brino: no sound: %s\n", SDL_GetError());
}

} // namespace

SdlAudio::~SdlAudio() {
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    if (m_bSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    if (m_bTried || m_bNoAudio)
        return m_device != 0;
    m_bTried = true;
    if (!m_bSubsystem) {
        SilenceAlsa();
        if (m_bNoAudio || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            m_bNoAudio = true; // remembered: no retry on every sound
            SayNoSound();
            return false;
        }
        m_bSubsystem = true;
    }
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    m_device = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
    if (m_device == 0) {
        m_bNoAudio = true;
        SayNoSound();
        return false;
    }
    m_freq = have.freq;
    m_format = have.format;
    m_channels = have.channels;
    return true;
}

void SdlAudio::Play(const uint8_t* pBytes, uint32_t nBytes) {
    SDL_ClearQueuedAudio(m_device);
    SDL_QueueAudio(m_device, pBytes, nBytes);
    if (!m_bRunning) {
        SDL_PauseAudioDevice(m_device, 0);
        m_bRunning = true;
    }
}

int64_t SdlAudio::PlayingUntil(int64_t now) {
    if (!m_bRunning)
        return -1;
    const uint32_t queued = SDL_GetQueuedAudioSize(m_device);
    if (queued == 0) {
        // A paused device still runs its thread; closing it leaves an idle
        // program with nothing to wake for. The next sound opens it again.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
        m_bTried = false;
        m_bRunning = false;
        m_default.clear();
        return -1;
    }
    const int64_t bytesPerSecond =
        static_cast<int64_t>(m_freq) * m_channels * (SDL_AUDIO_BITSIZE(m_format) / 8);
    // A little past the end, so the device's last buffer has been taken.
    return now + (bytesPerSecond > 0 ? queued * 1000 / bytesPerSecond : 0) + 60;
}

bool SdlAudio::PlayWave(const std::string& hostPath) {
    // Wave files come from the data: only a regular file is loaded, since a
    // FIFO in its place would block the open until someone wrote to it.
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    SDL_AudioSpec wave;
    Uint8* pWave = NULL;
    Uint32 nWave = 0;
    if (SDL_LoadWAV(hostPath.c_str(), &wave, &pWave, &nWave) == NULL)
        return false;
    bool ok = true;
    if (Open()) {
        SDL_AudioCVT cvt;
        int rc = SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, m_format,
                                   m_channels, m_freq);
        if (rc < 0) {
            ok = false;
        } else if (rc == 0) {
            Play(pWave, nWave);
        } else {
            std::vector<uint8_t> buf(static_cast<size_t>(nWave) * cvt.len_mult);
            SDL_memcpy(buf.data(), pWave, nWave);
            cvt.buf = buf.data();
            cvt.len = static_cast<int>(nWave);
            if (SDL_ConvertAudio(&cvt) == 0)
                Play(buf.data(), static_cast<uint32_t>(cvt.len_cvt));
            else
                ok = false;
        }
    }
    SDL_FreeWAV(pWave);
    return ok;
}

void SdlAudio::PlayDefault() {
    if (!Open())
        return;
    if (m_default.empty()) {
        // 150 ms of a decaying two-note chime, synthesised as 16-bit samples
        // and converted once to the device's format.
        const int rate = 22050, n = rate * 15 / 100;
        std::vector<int16_t> pcm(n);
        for (int i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / rate;
            double f = i < n / 2 ? 880.0 : 660.0;
            pcm[i] = static_cast<int16_t>(12000 * std::exp(-12 * t) * std::sin(2 * M_PI * f * t));
        }
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate, m_format, m_channels, m_freq) < 0)
            return;
        m_default.resize(pcm.size() * 2 * static_cast<size_t>(cvt.len_mult));
        SDL_memcpy(m_default.data(), pcm.data(), pcm.size() * 2);
        cvt.buf = m_default.data();
        cvt.len = static_cast<int>(pcm.size() * 2);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            m_default.clear();
            return;
        }
        m_default.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : pcm.size() * 2);
    }
    Play(m_default.data(), static_cast<uint32_t>(m_default.size()));
}

void SdlAudio::Stop() {
    if (m_device != 0)
        SDL_ClearQueuedAudio(m_device);
}
