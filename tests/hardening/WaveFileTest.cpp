// Wave files on the real desktop's sound: a FIFO named as a wave file is not
// opened, so the first introduction frame cannot block on it; a sound stops
// the one still playing, as the launcher's sound rule (checked on the
// headless desktop) takes for granted of every desktop; hostile headers are
// refused before any conversion; and the time a long sound plays until is
// worked out without wrapping.
#include "platform/sdl/SdlAudio.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWave.h"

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

void WriteWave(const std::string& path, int ms) {
    WriteFileBytes(path, test_wave::Milliseconds(ms));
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

TEST(WaveFile, ALongSoundPlaysUntilItsEndNotAWrappedTime) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    // 30 s as played is 5,292,000 bytes; times 1000 in 32 bits it wrapped
    // to 5.7 s, and the loop woke again and again while the sound played.
    WriteWave(dir / "LONG.WAV", 30000);
    SdlAudio audio;
    ASSERT_TRUE(audio.PlayWave(dir / "LONG.WAV"));
    const int64_t end = audio.PlayingUntil(0);
    EXPECT_GT(end, 29000);
    EXPECT_LT(end, 30200);
    audio.Stop();
}

TEST(WaveFile, HostileWavesAreRefusedBeforeAnyConversion) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    std::string past = test_wave::Bytes(22050, 1, 16, 100);
    test_wave::PatchLe(&past, test_wave::kDataSize, 0x7FFFFFFF, 4);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        // 3,100 bytes at 1 Hz: the conversion's size passed INT_MAX and it
        // wrote past its buffer.
        {"1 Hz", test_wave::Bytes(1, 1, 16, 3100)},
        // 50 MB at 8 kHz asked for gigabytes.
        {"long at 8 kHz", test_wave::Bytes(8000, 1, 8, 50000000)},
        {"data past the end", past},
        {"not a wave", "RIFF....WAVE"},
    };
    SdlAudio audio;
    for (const auto& c : cases) {
        WriteFileBytes(dir / "BAD.WAV", c.bytes);
        EXPECT_FALSE(audio.PlayWave(dir / "BAD.WAV")) << c.name;
        EXPECT_EQ(-1, audio.PlayingUntil(0)) << c.name;
    }
}

} // namespace
