#include "tools/brino-make/Progress.h"

#include <cstdio>
#include <string>
#include <unistd.h>

BuildProgress::BuildProgress(int nFrames, bool bEnabled)
    : m_nFrames(nFrames), m_bEnabled(bEnabled && nFrames > 0) {}

BuildProgress::~BuildProgress() {
    Finish();
}

bool BuildProgress::ErrorIsTerminal() {
    return isatty(2) != 0;
}

void BuildProgress::Done(Stage stage) {
    if (!m_bEnabled)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_anDone[stage];
    const auto now = std::chrono::steady_clock::now();
    if (m_bDrawn && now - m_lastDraw < std::chrono::milliseconds(100) &&
        m_anDone[kPacked] < m_nFrames)
        return;
    m_lastDraw = now;
    Draw();
}

void BuildProgress::Draw() {
    const int width = 30;
    const long work = m_anDone[0] + m_anDone[1] + m_anDone[2];
    const int filled = static_cast<int>(work * width / (3L * m_nFrames));
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(width, '.');
    std::fprintf(stderr, "\r[%s] read %d, reduced %d, packed %d of %d frames", bar.c_str(),
                 m_anDone[kRead], m_anDone[kReduced], m_anDone[kPacked], m_nFrames);
    std::fflush(stderr);
    m_bDrawn = true;
}

void BuildProgress::Finish() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bDrawn)
        std::fprintf(stderr, "\r%*s\r", 79, "");
    m_bDrawn = false;
    m_bEnabled = false;
}
