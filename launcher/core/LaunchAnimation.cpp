/*
 * Turns each input into a change of the caller's AnimationState and a returned step; nothing here
 * draws, plays or sets a timer itself. The phase is not stored: Phase works it out from nFrame,
 * nSelected and the configured frame counts. FirstPaint starts the timer, ticks lead to Waiting,
 * and a choice made there goes through Choose and further ticks to the hand-off.
 */
#include "launcher/core/LaunchAnimation.h"

namespace {

// An area 0,0,0,0 still holds the point 0,0; one with left greater than right holds none.
bool InArea(const RECT& rc, POINT point) {
    return rc.left <= point.x && point.x <= rc.right && rc.top <= point.y && point.y <= rc.bottom;
}

} // namespace

// The order of the tests matters, as each relies on the earlier ones having failed. With I = 5 and
// F = 3, slot 4 waits while nothing is chosen; button 1 starts at slot 8, is in kButton for 8 and
// 9, and reaches kLastFrame at (1 + 1) * 3 + 5 - 1 = 10.
AnimationPhase CLaunchAnimation::Phase(const AnimationState& state) const {
    const int I = m_config.m_nIntroFrames, F = m_config.m_nButtonFrames;
    if (state.nFrame == -1)
        return AnimationPhase::kLoaded;
    if (state.nFrame < I - 1)
        return AnimationPhase::kIntroduction;
    if (state.nSelected == -1)
        return AnimationPhase::kWaiting;
    if (state.nFrame < (state.nSelected + 1) * F + I - 1)
        return AnimationPhase::kButton;
    return AnimationPhase::kLastFrame;
}

// Later paints find nFrame past -1 and get an empty step, so a repaint does not restart the timer.
AnimationStep CLaunchAnimation::FirstPaint(AnimationState& state) const {
    AnimationStep step;
    if (state.nFrame != -1)
        return step;
    // Slot 0 stays for the button period.
    state.nFrame = 0;
    step.bStartTimer = true;
    step.nPeriod = m_config.m_nButtonPeriod;
    return step;
}

AnimationStep CLaunchAnimation::Tick(AnimationState& state) const {
    AnimationStep step;
    step.bStopTimer = true;
    switch (Phase(state)) {
    case AnimationPhase::kLoaded: // no timer runs before the first paint
    case AnimationPhase::kIntroduction:
        ++state.nFrame;
        step.bStartTimer = true;
        step.nPeriod = m_config.m_nIntroPeriod;
        step.sound = AnimationStep::kIntroSound;
        step.bShow = true;
        break;
    case AnimationPhase::kWaiting:
        break; // the timer simply stays stopped
    case AnimationPhase::kButton:
        ++state.nFrame;
        step.bStartTimer = true;
        step.nPeriod = m_config.m_nButtonPeriod;
        // Choose has already asked for the sound with the first slot, so the ticks after it go
        // silent, sound, silent.
        if (state.bMuteNext) {
            state.bMuteNext = false;
        } else {
            state.bMuteNext = true;
            step.sound = AnimationStep::kButtonSound;
        }
        step.bShow = true;
        break;
    case AnimationPhase::kLastFrame:
        // The last frame has been shown for one period.
        step.bHandOff = true;
        break;
    }
    return step;
}

// Phase reads nSelected and nFrame together, so both change here; leaving Waiting is what makes
// further choices ignored.
AnimationStep CLaunchAnimation::Choose(AnimationState& state, int k) const {
    AnimationStep step;
    state.nSelected = k;
    state.nFrame = k * m_config.m_nButtonFrames + m_config.m_nIntroFrames;
    step.sound = AnimationStep::kButtonSound;
    step.bShow = true;
    step.nChosen = k;
    // Replaces a tick still due from the introduction.
    step.bStartTimer = true;
    step.nPeriod = m_config.m_nButtonPeriod;
    return step;
}

AnimationStep CLaunchAnimation::Click(AnimationState& state, POINT point) const {
    if (Phase(state) != AnimationPhase::kWaiting)
        return AnimationStep();
    // The second bound is needed because m_nButtons keeps the count as read, which can exceed the
    // table.
    for (int k = 0; k < m_config.m_nButtons && k < MAX_BUTTONS; ++k) {
        const LAUNCHBUTTON& button = m_config.m_aButtons[k];
        if (InArea(button.rcArea1, point) || InArea(button.rcArea2, point))
            return Choose(state, k);
    }
    return AnimationStep();
}

AnimationStep CLaunchAnimation::Key(AnimationState& state, int nButton, bool bEscape) const {
    if (Phase(state) != AnimationPhase::kWaiting)
        return AnimationStep();
    // A valid button wins over bEscape; -1 or a number past the count falls through to it.
    if (nButton >= 0 && nButton < m_config.m_nButtons)
        return Choose(state, nButton);
    AnimationStep step;
    // As the close box: the frame's close handling, nothing started.
    step.bClose = bEscape;
    return step;
}

std::vector<FocusAreas> CLaunchAnimation::Areas() const {
    std::vector<FocusAreas> areas;
    for (int k = 0; k < m_config.m_nButtons && k < MAX_BUTTONS; ++k)
        areas.push_back(FocusAreas{m_config.m_aButtons[k].rcArea1, m_config.m_aButtons[k].rcArea2});
    return areas;
}

AnimationStep CLaunchAnimation::MoveFocus(AnimationState& state, FocusMove move, int cxShown,
                                          int cyShown) const {
    AnimationStep step;
    if (Phase(state) != AnimationPhase::kWaiting || m_config.m_nButtons <= 0)
        return step;
    const int nFocus = NextFocus(Areas(), state.nFocus, move, cxShown, cyShown);
    // Compared before the state is overwritten; the first focus key counts as a move even if the
    // index stays the same.
    step.bFocusMoved = nFocus != state.nFocus || !state.bFocusShown;
    state.nFocus = nFocus;
    state.bFocusShown = true;
    return step;
}

AnimationStep CLaunchAnimation::PressFocused(AnimationState& state) const {
    if (Phase(state) != AnimationPhase::kWaiting || !state.bFocusShown || state.nFocus < 0 ||
        state.nFocus >= m_config.m_nButtons)
        return AnimationStep();
    return Choose(state, state.nFocus);
}

AnimationStep CLaunchAnimation::Press(AnimationState& state, int k) const {
    if (Phase(state) != AnimationPhase::kWaiting || k < 0 || k >= m_config.m_nButtons)
        return AnimationStep();
    return Choose(state, k);
}

// Nothing here clears bFocusShown; the ring goes away because a choice ends Waiting.
bool CLaunchAnimation::ShowsFocus(const AnimationState& state) const {
    return state.bFocusShown && state.nFocus >= 0 && Phase(state) == AnimationPhase::kWaiting;
}
