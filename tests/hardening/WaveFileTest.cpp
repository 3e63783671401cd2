// Wave files on the real desktop's sound: a FIFO named as a wave file is not
// opened, so the first introduction frame cannot block on it; and a sound
// stops the one still playing, as the launcher's sound rule (checked on the
// headless desktop) takes for granted of every desktop.
#include "platform/sdl/SdlAudio.h"
#include "tests/support/TestFiles.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(WaveFile, AFifoInAWaveFilesPlaceDoesNotBlock) {
    TempDir dir;
    const std::string fifo = dir / "TICK.WAV";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // Nobody writes to the FIFO: an open for reading would wait for ever,
    // so the call runs in a child that an alarm ends after five seconds.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(5);
        SdlAudio audio;
        ::_exit(audio.PlayWave(fifo) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_FALSE(WIFSIGNALED(status)) << "blocked on the FIFO (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(0, WEXITSTATUS(status)) << "a FIFO played as a wave file";
}

// A mono 16-bit PCM wave file of `ms` milliseconds of a quiet square wave.
void WriteWave(const std::string& path, int ms) {
    const uint32_t rate = 22050, samples = rate * ms / 1000, data = samples * 2;
    std::string b;
    auto le = [&b](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(char(v >> (8 * i)));
    };
    b += "RIFF";
    le(36 + data, 4);
    b += "WAVEfmt ";
    le(16, 4);       // fmt chunk size
    le(1, 2);        // PCM
    le(1, 2);        // mono
    le(rate, 4);     // samples per second
    le(rate * 2, 4); // bytes per second
    le(2, 2);        // block align
    le(16, 2);       // bits per sample
    b += "data";
    le(data, 4);
    for (uint32_t i = 0; i < samples; ++i)
        le(uint32_t((i / 50) % 2 ? 2000 : -2000), 2);
    WriteFileBytes(path, b);
}

TEST(WaveFile, ASoundStopsTheOneStillPlaying) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    WriteWave(dir / "LONG.WAV", 3000);
    WriteWave(dir / "SHORT.WAV", 100);
    SdlAudio audio;
    ASSERT_TRUE(audio.PlayWave(dir / "LONG.WAV"));
    const int64_t longEnd = audio.PlayingUntil(0);
    ASSERT_GT(longEnd, 1500) << "the long sound is not playing";
    ASSERT_TRUE(audio.PlayWave(dir / "SHORT.WAV"));
    // What is left to play is the short sound alone, not queued behind the long one.
    const int64_t shortEnd = audio.PlayingUntil(0);
    EXPECT_GE(shortEnd, 0);
    EXPECT_LT(shortEnd, 1000);
    audio.Stop();
}

} // namespace
