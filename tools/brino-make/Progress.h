// The progress bar of a build on a terminal: frames read, reduced and
// packed, redrawn in place on standard error at most ten times a second.
// Workers report from their own threads: the counts are atomic, and whoever
// finds the bar free draws it while the others go on (no lock, so the same
// code serves builds without threads). Off when standard error is not a
// terminal or --quiet is given.
#pragma once

#include <atomic>
#include <cstdint>

class BuildProgress {
public:
    BuildProgress(int nFrames, bool bEnabled);
    ~BuildProgress();

    enum Stage { kRead, kReduced, kPacked };
    void Done(Stage stage);
    // Clears the bar, so that messages after it start on a clean line.
    // Call it when no worker reports any more.
    void Finish();

    // True when standard error is a terminal.
    static bool ErrorIsTerminal();

private:
    void Draw();

    int m_nFrames;
    std::atomic<int> m_anDone[3];
    bool m_bEnabled;
    std::atomic_flag m_drawing = ATOMIC_FLAG_INIT;
    std::atomic<bool> m_bDrawn{false};
    std::atomic<int64_t> m_lastDrawMs{0};
};
