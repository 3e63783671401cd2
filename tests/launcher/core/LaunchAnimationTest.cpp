// The animation's state machine without a window: a table of phases and
// inputs, each with the state and the step that must follow.
#include "launcher/core/LaunchAnimation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each value stands for one method of CLaunchAnimation; the switch in the test below makes the
// call.
enum Input { kFirstPaint, kTick, kClick, kKey };

// One row of the table: a state, an input, then the state and the step expected. The rows are
// filled by position, so a new field has to be added at the same place in each of them.
struct Case {
    const char* what;
    // Never set on the state, which has no phase of its own here: Phase() works it out from nFrame
    // and nSelected. With three introduction slots and nothing selected, slot 1 is still the
    // introduction and slot 2 is waiting; with button 0 selected, slot 3 is the button and slot 4
    // its last frame.
    AnimationPhase phase; // of the state before
    int nFrame, nSelected;
    // Flips with each advance inside a button's frames: a muted tick leaves it false and the next
    // one, which sounds, sets it true again.
    bool bMuteNext;
    Input input;
    POINT point;  // kClick
    int nButton;  // kKey
    bool bEscape; // kKey
    int nFrameAfter, nSelectedAfter;
    bool bMuteAfter;
    // The step: -1 for no timer started, else its period.
    bool bStop;
    int nPeriod;
    AnimationStep::Sound sound;
    bool bShow, bHandOff, bClose;
};

// I = 3 (80 ms), F = 2 (60 ms), two buttons: 0 at (0, 0)-(9, 9); 1 at
// (20, 10)-(29, 19) with a second area (5, 5)-(15, 15) that overlaps 0's.
CLaunchConfig TwoButtons() {
    // The slots lie in one row: 0 to 2 for the introduction, 3 and 4 for button 0, 5 and 6 for
    // button 1. A button's first slot is I + n * F, so a press on button 1 goes to 3 + 1 * 2 = 5.
    CLaunchConfig c;
    c.m_nIntroFrames = 3;
    c.m_nIntroPeriod = 80;
    c.m_nButtonFrames = 2;
    c.m_nButtonPeriod = 60;
    c.m_nButtons = 2;
    // The right and bottom edges belong to the area: the table's click at (9, 9) still hits button
    // 0.
    c.m_aButtons[0].rcArea1 = {0, 0, 9, 9};
    c.m_aButtons[0].rcArea2 = {-1, -1, -1, -1};
    c.m_aButtons[1].rcArea1 = {20, 10, 29, 19};
    // The click at (7, 7) lies in this area and in button 0's; button 0 must win because it comes
    // first.
    c.m_aButtons[1].rcArea2 = {5, 5, 15, 15};
    return c;
}

// Short names keep the rows of the table readable; they mean nothing outside it.
const AnimationPhase L = AnimationPhase::kLoaded, In = AnimationPhase::kIntroduction,
                     W = AnimationPhase::kWaiting, B = AnimationPhase::kButton,
                     Last = AnimationPhase::kLastFrame;
const AnimationStep::Sound None = AnimationStep::kNoSound, Intro = AnimationStep::kIntroSound,
                           Press = AnimationStep::kButtonSound;

// The first paint starts a timer of 60, the button period, and the ticks of the introduction then
// go on with 80. The tick that reaches slot 2 still starts a timer, so one more tick arrives while
// waiting; that one only stops it. Clicks and keys are ignored outside the waiting phase, Escape
// included, and leave the running timer alone.
const Case kCases[] = {
    // what                      phase fr sel mute input      point    key esc   after       stop
    // period sound show hand close
    {"first paint shows slot 0",
     L,
     -1,
     -1,
     true,
     kFirstPaint,
     {0, 0},
     -1,
     false,
     0,
     -1,
     true,
     false,
     60,
     None,
     false,
     false,
     false},
    {"a click before the paint",
     L,
     -1,
     -1,
     true,
     kClick,
     {5, 5},
     -1,
     false,
     -1,
     -1,
     true,
     false,
     -1,
     None,
     false,
     false,
     false},
    {"intro tick",
     In,
     0,
     -1,
     true,
     kTick,
     {0, 0},
     -1,
     false,
     1,
     -1,
     true,
     true,
     80,
     Intro,
     true,
     false,
     false},
    {"last intro tick",
     In,
     1,
     -1,
     true,
     kTick,
     {0, 0},
     -1,
     false,
     2,
     -1,
     true,
     true,
     80,
     Intro,
     true,
     false,
     false},
    {"a click in the intro",
     In,
     1,
     -1,
     true,
     kClick,
     {5, 5},
     -1,
     false,
     1,
     -1,
     true,
     false,
     -1,
     None,
     false,
     false,
     false},
    {"a digit in the intro",
     In,
     1,
     -1,
     true,
     kKey,
     {0, 0},
     0,
     false,
     1,
     -1,
     true,
     false,
     -1,
     None,
     false,
     false,
     false},
    {"Escape in the intro",
     In,
     1,
     -1,
     true,
     kKey,
     {0, 0},
     -1,
     true,
     1,
     -1,
     true,
     false,
     -1,
     None,
     false,
     false,
     false},
    {"a tick while waiting",
     W,
     2,
     -1,
     true,
     kTick,
     {0, 0},
     -1,
     false,
     2,
     -1,
     true,
     true,
     -1,
     None,
     false,
     false,
     false},
    {"a click on button 0",
     W,
     2,
     -1,
     true,
     kClick,
     {9, 9},
     -1,
     false,
     3,
     0,
     true,
     false,
     60,
     Press,
     true,
     false,
     false},
    {"overlap: first in file order",
     W,
     2,
     -1,
     true,
     kClick,
     {7, 7},
     -1,
     false,
     3,
     0,
     true,
     false,
     60,
     Press,
     true,
     false,
     false},
    {"button 1's second area",
     W,
     2,
     -1,
     true,
     kClick,
     {14, 14},
     -1,
     false,
     5,
     1,
     true,
     false,
     60,
     Press,
     true,
     false,
     false},
    {"a click beside every area",
     W,
     2,
     -1,
     true,
     kClick,
     {16, 16},
     -1,
     false,
     2,
     -1,
     true,
     false,
     -1,
     None,
     false,
     false,
     false},
    {"digit for button 1",
     W,
     2,
     -1,
     true,
     kKey,
     {0, 0},
     1,
     false,
     5,
     1,
     true,
     false,
     60,
     Press,
     true,
     false,
     false},
    {"digit for a missing button",
     W,
     2,
     -1,
     true,
     kKey,
     {0, 0},
     2,
     false,
     2,
     -1,
     true,
     false,
     -1,
     None,
     false,
     false,
     false},
    {"Escape while waiting",
     W,
     2,
     -1,
     true,
     kKey,
     {0, 0},
     -1,
     true,
     2,
     -1,
     true,
     false,
     -1,
     None,
     false,
     false,
     true},
    {"button tick, muted",
     B,
     3,
     0,
     true,
     kTick,
     {0, 0},
     -1,
     false,
     4,
     0,
     false,
     true,
     60,
     None,
     true,
     false,
     false},
    {"button tick, sounding",
     B,
     5,
     1,
     false,
     kTick,
     {0, 0},
     -1,
     false,
     6,
     1,
     true,
     true,
     60,
     Press,
     true,
     false,
     false},
    {"a click during a button",
     B,
     3,
     0,
     true,
     kClick,
     {25, 15},
     -1,
     false,
     3,
     0,
     true,
     false,
     -1,
     None,
     false,
     false,
     false},
    {"last frame's tick",
     Last,
     4,
     0,
     false,
     kTick,
     {0, 0},
     -1,
     false,
     4,
     0,
     false,
     true,
     -1,
     None,
     false,
     true,
     false},
    {"Escape on the last frame",
     Last,
     6,
     1,
     true,
     kKey,
     {0, 0},
     -1,
     true,
     6,
     1,
     true,
     false,
     -1,
     None,
     false,
     false,
     false},
};

// Every row starts from a fresh state, so rows can be added or moved without affecting one
// another.
TEST(LaunchAnimation, EachPhaseAnswersEachInput) {
    const CLaunchConfig config = TwoButtons();
    const CLaunchAnimation animation(config);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AnimationState state;
        state.nFrame = c.nFrame;
        state.nSelected = c.nSelected;
        state.bMuteNext = c.bMuteNext;
        // Has to come before the input, which may move the state on to another phase.
        EXPECT_EQ(c.phase, animation.Phase(state));
        AnimationStep step;
        switch (c.input) {
        case kFirstPaint:
            step = animation.FirstPaint(state);
            break;
        case kTick:
            step = animation.Tick(state);
            break;
        case kClick:
            step = animation.Click(state, c.point);
            break;
        case kKey:
            step = animation.Key(state, c.nButton, c.bEscape);
            break;
        }
        EXPECT_EQ(c.nFrameAfter, state.nFrame);
        EXPECT_EQ(c.nSelectedAfter, state.nSelected);
        EXPECT_EQ(c.bMuteAfter, state.bMuteNext);
        EXPECT_EQ(c.bStop, step.bStopTimer);
        // Any period from 0 up means that a timer is started; only a negative one means none.
        EXPECT_EQ(c.nPeriod >= 0, step.bStartTimer);
        // Without a started timer the step's period has no meaning, so it is left unchecked.
        if (step.bStartTimer) {
            EXPECT_EQ(c.nPeriod, step.nPeriod);
        }
        EXPECT_EQ(c.sound, step.sound);
        EXPECT_EQ(c.bShow, step.bShow);
        EXPECT_EQ(c.bHandOff, step.bHandOff);
        EXPECT_EQ(c.bClose, step.bClose);
    }
}

// A whole run, ticks only after the choice: I + F slots pass, the button
// sound on the click and every second advance, then the hand-off.
TEST(LaunchAnimation, AWholeRunEndsInOneHandOff) {
    CLaunchConfig config = TwoButtons();
    // Five frames instead of two make the run long enough to hear the sound alternate. Button 1
    // now starts at 3 + 1 * 5 = 8 and ends on slot 12.
    config.m_nButtonFrames = 5;
    const CLaunchAnimation animation(config);
    AnimationState state;
    std::string trace;
    // The step is an argument, so the call that produces it has already moved the state when
    // nFrame is read here. Each entry therefore shows the slot after the input, then the sound,
    // then H for a hand-off.
    auto note = [&](const AnimationStep& step) {
        trace += std::to_string(state.nFrame);
        trace += step.sound == AnimationStep::kIntroSound    ? "i"
                 : step.sound == AnimationStep::kButtonSound ? "b"
                                                             : "";
        trace += step.bHandOff ? "H " : " ";
    };
    note(animation.FirstPaint(state));
    // Two ticks advance to slots 1 and 2 with the introduction's sound. The third finds the
    // animation waiting and leaves slot 2 in place, which gives the silent "2" in the trace.
    for (int i = 0; i < 3; ++i)
        note(animation.Tick(state));
    note(animation.Click(state, POINT{25, 15}));
    // Four ticks advance from 8 to 12, silent and sounding in turn, beginning silent because the
    // click itself has just sounded. The fifth stays on 12 and hands off.
    for (int i = 0; i < 5; ++i)
        note(animation.Tick(state));
    EXPECT_EQ("0 1i 2i 2 8b 9 10b 11 12b 12H ", trace);
}

// The focus moves and shows only while waiting; Enter presses only a shown
// focus; a screen reader's press is a click.
TEST(LaunchAnimation, TheFocusLivesOnlyWhileWaiting) {
    const CLaunchConfig config = TwoButtons();
    const CLaunchAnimation animation(config);
    AnimationState intro;
    // With three introduction slots, slot 1 is the last one before waiting begins.
    intro.nFrame = 1;
    EXPECT_FALSE(animation.MoveFocus(intro, FocusMove::kNext, 64, 64).bFocusMoved);
    EXPECT_EQ(-1, intro.nFocus);

    AnimationState waiting;
    waiting.nFrame = 2;
    EXPECT_EQ(-1, animation.PressFocused(waiting).nChosen); // nothing focused yet
    EXPECT_FALSE(animation.ShowsFocus(waiting));
    // Stepping back with no focus yet lands on the last button, here 1.
    EXPECT_TRUE(animation.MoveFocus(waiting, FocusMove::kPrevious, 64, 64).bFocusMoved);
    EXPECT_EQ(1, waiting.nFocus);
    EXPECT_TRUE(animation.ShowsFocus(waiting));
    const AnimationStep pressed = animation.PressFocused(waiting);
    EXPECT_EQ(1, pressed.nChosen);
    // A press by keyboard takes the same path as a click: button 1's first slot, 3 + 1 * 2.
    EXPECT_EQ(5, waiting.nFrame);
    EXPECT_FALSE(animation.ShowsFocus(waiting)); // no longer waiting

    AnimationState reader;
    reader.nFrame = 2;
    // The refused press must leave the state waiting, since the next line presses a real button on
    // the same state.
    EXPECT_EQ(-1, animation.Press(reader, 2).nChosen); // no such button
    EXPECT_EQ(0, animation.Press(reader, 0).nChosen);
}

} // namespace
