/*
 * Draws one progress line on standard error while several workers count frames through the stages.
 * Done raises an atomic counter and, at most about every 100 ms except for the last packed frame,
 * lets one worker redraw; a worker that finds another drawing returns instead of waiting. Finish
 * wipes the line and turns later Done calls into no-ops.
 */
#include "tools/brino-make/Progress.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Zero frames disable drawing, since Draw divides by the count.
BuildProgress::BuildProgress(int nFrames, bool bEnabled)
    : m_nFrames(nFrames), m_bEnabled(bEnabled && nFrames > 0) {
    for (std::atomic<int>& n : m_anDone)
        n = 0;
}

BuildProgress::~BuildProgress() {
    Finish();
}

bool BuildProgress::ErrorIsTerminal() {
    return isatty(2) != 0;
}

void BuildProgress::Done(Stage stage) {
    if (!m_bEnabled)
        return;
    const bool last = ++m_anDone[stage] == m_nFrames && stage == kPacked;
    const int64_t now = NowMs();
    if (!last && m_bDrawn && now - m_lastDrawMs < 100)
        return;
    if (m_drawing.test_and_set())
        return; // another worker is drawing
    m_lastDrawMs = now;
    Draw();
    m_drawing.clear();
}

void BuildProgress::Draw() {
    const int width = 30;
    const int read = m_anDone[kRead], reduced = m_anDone[kReduced], packed = m_anDone[kPacked];
    const long work = long(read) + reduced + packed;
    // Three stages share the bar: with 10 frames, 10 read and 5 reduced give 15 * 30 / 30 = 15
    // marks.
    const int filled = static_cast<int>(work * width / (3L * m_nFrames));
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(width, '.');
    std::fprintf(stderr, "\r[%s] read %d, reduced %d, packed %d of %d frames", bar.c_str(), read,
                 reduced, packed, m_nFrames);
    std::fflush(stderr);
    m_bDrawn = true;
}

void BuildProgress::Finish() {
    if (m_bDrawn)
        std::fprintf(stderr, "\r%*s\r", 79, "");
    m_bDrawn = false;
    m_bEnabled = false;
}
