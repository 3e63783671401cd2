// Wave files on the real desktop's sound: a FIFO named as a wave file is not
// opened, so the first introduction frame cannot block on it.
#include "platform/sdl/SdlAudio.h"
#include "tests/support/TestFiles.h"

#include <csignal>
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

} // namespace
