// A game controller as the keys the launcher already understands, the same
// for every desktop: each backend reads its pads in its own way (SDL's game
// controller events, XInput's polled state) and feeds their state here.
//
// Mapping:
//   d-pad, left stick   arrow keys (VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT)
//   A                   VK_RETURN (press the focused button)
//   B, Back             VK_ESCAPE (close the screen)
//   right shoulder      VK_TAB; left shoulder Shift+VK_TAB
//
// Decisions:
// - A button gives its key when it goes down, once; holding it repeats
//   nothing, so a held A cannot press twice.
// - A held direction gives its key at once, again after kFirstRepeatMs and
//   then every kRepeatMs, as a held key does.
// - The stick counts past kStickPress (half-way), as its stronger axis, and
//   a direction it holds stops only below kStickRelease, so a stick resting
//   near the mark does not chatter. The d-pad comes before the stick.
// - Stick values run from -32768 to 32767, right and down positive.
// - A pad that goes away (unplugged) is fed an all-released state, or simply
//   dropped: nothing stays held.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

struct GamepadState {
    bool bUp = false;
    bool bDown = false;
    bool bLeft = false;
    bool bRight = false;
    bool bA = false;
    bool bB = false;
    bool bBack = false;
    bool bLeftShoulder = false;
    bool bRightShoulder = false;
    int stickX = 0; // left stick
    int stickY = 0;
};

struct GamepadKey {
    UINT key;    // virtual-key code
    bool bShift; // with Shift held
};

const int kStickPress = 16384;
const int kStickRelease = 12288;
const int64_t kFirstRepeatMs = 400;
const int64_t kRepeatMs = 150;

// One pad's state turned into key presses.
class GamepadKeys {
public:
    // The pad's state at `now`; appends the keys it gives.
    void Update(const GamepadState& state, int64_t now, std::vector<GamepadKey>* pKeys);
    // The repeats of a held direction due by `now`.
    void Tick(int64_t now, std::vector<GamepadKey>* pKeys);
    // When the next repeat is due; -1 when no direction is held.
    int64_t NextRepeat() const { return m_direction != 0 ? m_nextRepeat : -1; }

private:
    UINT Direction(const GamepadState& state);

    GamepadState m_last;
    int m_stickAxis = 0; // the stick's held direction as a key; 0 when resting
    UINT m_direction = 0;
    int64_t m_nextRepeat = 0;
};
