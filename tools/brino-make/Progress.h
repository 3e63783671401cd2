// The progress bar of a build on a terminal: frames read, reduced and
// packed, redrawn in place on standard error at most ten times a second.
// Workers report from their own threads; drawing is serialised here.
// Off when standard error is not a terminal or --quiet is given.
#pragma once

#include <chrono>
#include <mutex>

class BuildProgress {
public:
    BuildProgress(int nFrames, bool bEnabled);
    ~BuildProgress();

    enum Stage { kRead, kReduced, kPacked };
    void Done(Stage stage);
    // Clears the bar, so that messages after it start on a clean line.
    void Finish();

    // True when standard error is a terminal.
    static bool ErrorIsTerminal();

private:
    void Draw();

    std::mutex m_mutex;
    int m_nFrames;
    int m_anDone[3] = {0, 0, 0};
    bool m_bEnabled;
    bool m_bDrawn = false;
    std::chrono::steady_clock::time_point m_lastDraw;
};
