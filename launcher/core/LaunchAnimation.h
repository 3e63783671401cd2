// The launcher screen's animation as a state machine, without a window: the
// view feeds it its members and its handlers' inputs (the first paint, a
// timer tick, a click, a key) and carries out the step it returns.
//
// I introduction frames, F frames per button, N buttons; nFrame is the slot
// on screen, nSelected the chosen button (-1: none). One line per phase:
//
//   phase          state                       tick                  click / key
//   Loaded         nFrame = -1                 (no timer runs yet)   ignored
//   Introduction   0 <= nFrame < I-1           next slot, I period,  ignored
//                                              introduction sound
//   Waiting        nFrame = I-1, none chosen   timer stops           button k (click in an
//                                                                    area, digit key): slot
//                                                                    I+k*F, button sound, B
//                                                                    period; Escape closes
//   Button         I+k*F <= nFrame < I+k*F+F-1 next slot, B period,  ignored
//                                              sound on every second
//   Last frame     nFrame = I+k*F+F-1          hand-off              ignored
//
// The first paint (Loaded) shows slot 0 and starts the timer at the button
// period. Every tick first stops the timer; a step that goes on starts it
// again. Clicks and keys count only while Waiting, so one button animation
// runs per screen. The button sound alternates: the first advance of a
// button animation is silent, the next sounds, and so on; the alternation
// is the machine's own and begins silent for every screen.
//
// The keyboard focus (SpatialNavigation.h) moves only while Waiting: Tab,
// Shift+Tab and the arrows move it (the first such key shows it, and it
// stays shown while the screen waits), Enter and Space choose the focused
// button as a click would. Before the first of them nothing shows it.
#pragma once

#include "launcher/core/LaunchConfig.h"
#include "launcher/core/SpatialNavigation.h"
#include "platform/WinTypes.h"

#include <vector>

enum class AnimationPhase { kLoaded, kIntroduction, kWaiting, kButton, kLastFrame };

// What the view does for one input, in this order: stop the timer, start
// it at nPeriod, play the sound, show slot nFrame, hand off, close.
struct AnimationStep {
    enum Sound { kNoSound, kIntroSound, kButtonSound };

    bool bStopTimer = false;
    bool bStartTimer = false;
    int nPeriod = 0; // milliseconds, with bStartTimer
    Sound sound = kNoSound;
    bool bShow = false;       // the slot on screen changed
    bool bHandOff = false;    // start the chosen button's program
    bool bClose = false;      // close the screen, nothing started
    int nChosen = -1;         // the button just chosen, for its announcement
    bool bFocusMoved = false; // the focus moved or first showed: repaint it
};

// The animation's state; the view keeps it in its members.
struct AnimationState {
    int nFrame = -1;
    int nSelected = -1;
    bool bMuteNext = true;
    int nFocus = -1;          // the focused button; -1: none yet
    bool bFocusShown = false; // a focus key was pressed
};

class CLaunchAnimation {
public:
    // The counts and periods are read from `config` when an input arrives.
    explicit CLaunchAnimation(const CLaunchConfig& config) : m_config(config) {}

    AnimationPhase Phase(const AnimationState& state) const;

    AnimationStep FirstPaint(AnimationState& state) const;
    AnimationStep Tick(AnimationState& state) const;
    // A click at `point` of the picture: the first button, in file order,
    // one of whose areas holds it (both edges count).
    AnimationStep Click(AnimationState& state, POINT point) const;
    // A key: the button it names (-1: none; LaunchKeys.h), or Escape.
    AnimationStep Key(AnimationState& state, int nButton, bool bEscape) const;
    // A focus key while Waiting: moves the focus (and shows it). The picture
    // is cx x cy as far as it shows.
    AnimationStep MoveFocus(AnimationState& state, FocusMove move, int cxShown, int cyShown) const;
    // Enter or Space while Waiting: the focused button, if any, is chosen.
    AnimationStep PressFocused(AnimationState& state) const;
    // A press from outside (a screen reader) of button k while Waiting.
    AnimationStep Press(AnimationState& state, int k) const;
    // Whether the focus ring shows: focus keys were pressed and the screen
    // still waits.
    bool ShowsFocus(const AnimationState& state) const;
    // The buttons' areas, as the focus judges them.
    std::vector<FocusAreas> Areas() const;

private:
    AnimationStep Choose(AnimationState& state, int k) const;

    const CLaunchConfig& m_config;
};
