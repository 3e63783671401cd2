#include "platform/sdl/SdlAudio.h"

#include "platform/ImageDirectory.h"
#include "platform/WaveHeader.h"

#include <SDL.h>

#include <algorithm>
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

const size_t kChunkBytes = 64 * 1024;
// Resampling may end a few frames past the header's count; what passes
// this margin is dropped, never kept.
const uint64_t kResampleMargin = 16 * 1024;

// Moves what the stream has converted into *pOut, keeping it within `cap`
// bytes. False on a stream error.
bool Drain(SDL_AudioStream* pStream, std::vector<uint8_t>* pOut, size_t cap) {
    for (;;) {
        const int avail = SDL_AudioStreamAvailable(pStream);
        if (avail <= 0)
            return true;
        const size_t old = pOut->size();
        const size_t take = std::min({static_cast<size_t>(avail), cap - old, kChunkBytes});
        if (take == 0) {
            SDL_AudioStreamClear(pStream);
            return true;
        }
        pOut->resize(old + take);
        const int got = SDL_AudioStreamGet(pStream, pOut->data() + old, static_cast<int>(take));
        if (got < 0)
            return false;
        pOut->resize(old + static_cast<size_t>(got));
        if (got == 0)
            return true;
    }
}

// Decodes a whole wave file the reader accepted and converts it in chunks
// to the play format; empty on failure.
std::vector<uint8_t> Convert(std::vector<BYTE>&& file, const WaveInfo& info) {
    std::vector<uint8_t> out;
    SDL_AudioSpec decoded;
    Uint8* pDecoded = NULL;
    Uint32 nDecoded = 0;
    SDL_RWops* pRw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (pRw == NULL || SDL_LoadWAV_RW(pRw, 1, &decoded, &pDecoded, &nDecoded) == NULL)
        return out;
    std::vector<BYTE>().swap(file); // SDL holds its own copy now
    SDL_AudioStream* pStream = NULL;
    const size_t frameBytes =
        static_cast<size_t>(SDL_AUDIO_BITSIZE(decoded.format) / 8) * decoded.channels;
    if (nDecoded <= kWaveMaxBytes && frameBytes > 0)
        pStream = SDL_NewAudioStream(decoded.format, decoded.channels, decoded.freq, AUDIO_S16SYS,
                                     kWavePlayChannels, kWavePlayRate);
    bool ok = pStream != NULL;
    if (ok) {
        const size_t cap =
            static_cast<size_t>(std::min(info.playBytes + kResampleMargin, kWaveMaxBytes));
        out.reserve(cap); // never grown past it, so never reallocated
        const size_t chunk = kChunkBytes / frameBytes * frameBytes;
        const size_t whole = nDecoded / frameBytes * frameBytes;
        for (size_t done = 0; ok && done < whole; done += chunk) {
            const size_t n = std::min(chunk, whole - done);
            ok = SDL_AudioStreamPut(pStream, pDecoded + done, static_cast<int>(n)) == 0 &&
                 Drain(pStream, &out, cap);
        }
        ok = ok && SDL_AudioStreamFlush(pStream) == 0 && Drain(pStream, &out, cap);
        SDL_FreeAudioStream(pStream);
    }
    SDL_FreeWAV(pDecoded);
    if (!ok)
        std::vector<uint8_t>().swap(out);
    return out;
}

} // namespace

SdlAudio::~SdlAudio() {
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    if (m_bSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Feed(void* pUser, uint8_t* pStream, int nLen) {
    SdlAudio* self = static_cast<SdlAudio*>(pUser);
    size_t n = 0;
    if (self->m_playing) {
        n = std::min(self->m_playing->size() - self->m_nPlayed, static_cast<size_t>(nLen));
        SDL_memcpy(pStream, self->m_playing->data() + self->m_nPlayed, n);
        self->m_nPlayed += n;
    }
    SDL_memset(pStream + n, 0, static_cast<size_t>(nLen) - n); // signed 16 bits: 0 is silence
}

bool SdlAudio::Open() {
    if (m_bTried || m_bNoAudio)
        return m_device != 0;
    m_bTried = true;
    if (!m_bSubsystem) {
        SilenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            m_bNoAudio = true; // remembered: no retry on every sound
            SayNoSound();
            return false;
        }
        m_bSubsystem = true;
    }
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = kWavePlayRate;
    want.format = AUDIO_S16SYS;
    want.channels = kWavePlayChannels;
    want.samples = 1024;
    want.callback = Feed;
    want.userdata = this;
    // No changes allowed: SDL converts to the hardware's format itself.
    m_device = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
    if (m_device == 0) {
        m_bNoAudio = true;
        SayNoSound();
        return false;
    }
    return true;
}

SdlAudio::Samples SdlAudio::Load(const std::string& hostPath) {
    // Wave files come from the data: only a regular file is read, since a
    // FIFO in its place would block the open until someone wrote to it.
    struct stat st;
    if (StatDataPath(hostPath, &st) != 0 || !S_ISREG(st.st_mode))
        return Samples();
    const FileIdentity id = FileIdentity::Of(st);
    auto it = m_kept.find(hostPath);
    if (it != m_kept.end() && it->second.id == id)
        return it->second.samples;
    Kept kept{id, Samples()};
    std::vector<BYTE> file;
    WaveInfo info;
    std::string why;
    if (ReadWaveFile(hostPath.c_str(), &file, &info, &why)) {
        std::vector<uint8_t> samples = Convert(std::move(file), info);
        if (!samples.empty() || info.frames == 0)
            kept.samples = std::make_shared<const std::vector<uint8_t>>(std::move(samples));
    }
    m_kept[hostPath] = kept;
    return kept.samples;
}

void SdlAudio::Play(const Samples& samples) {
    Samples old;
    SDL_LockAudioDevice(m_device);
    old.swap(m_playing);
    m_playing = samples;
    m_nPlayed = 0;
    SDL_UnlockAudioDevice(m_device);
    if (!m_bRunning) {
        SDL_PauseAudioDevice(m_device, 0);
        m_bRunning = true;
    }
    // `old` goes here, outside the lock.
}

int64_t SdlAudio::PlayingUntil(int64_t now) {
    if (!m_bRunning)
        return -1;
    SDL_LockAudioDevice(m_device);
    const uint64_t left = m_playing ? m_playing->size() - m_nPlayed : 0;
    SDL_UnlockAudioDevice(m_device);
    if (left == 0) {
        // A device in silence still runs its thread; closing it leaves an
        // idle program with nothing to wake for. The next sound opens it again.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
        m_bTried = false;
        m_bRunning = false;
        m_playing.reset();
        return -1;
    }
    // A little past the end, so the device's last buffer has been taken.
    return now + WavePlayMilliseconds(left) + 60;
}

bool SdlAudio::PlayWave(const std::string& hostPath) {
    Samples samples = Load(hostPath);
    if (!samples)
        return false;
    if (Open())
        Play(samples);
    return true;
}

void SdlAudio::PlayDefault() {
    if (!Open())
        return;
    if (!m_default) {
        // 150 ms of a decaying two-note chime, made in the play format.
        const int n = kWavePlayRate * 15 / 100;
        std::vector<uint8_t> pcm(static_cast<size_t>(n) * kWavePlayBytesPerFrame);
        for (int i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kWavePlayRate;
            double f = i < n / 2 ? 880.0 : 660.0;
            Sint16 v = static_cast<Sint16>(12000 * std::exp(-12 * t) * std::sin(2 * M_PI * f * t));
            for (int c = 0; c < kWavePlayChannels; ++c)
                SDL_memcpy(&pcm[static_cast<size_t>(i) * kWavePlayBytesPerFrame + 2 * c], &v, 2);
        }
        m_default = std::make_shared<const std::vector<uint8_t>>(std::move(pcm));
    }
    Play(m_default);
}

void SdlAudio::Stop() {
    if (m_device == 0)
        return;
    Samples old;
    SDL_LockAudioDevice(m_device);
    old.swap(m_playing);
    m_nPlayed = 0;
    SDL_UnlockAudioDevice(m_device);
}
