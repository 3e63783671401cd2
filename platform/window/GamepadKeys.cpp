/*
 * Turns successive controller states into key presses by comparing each with the one before.
 * Update settles one direction from d-pad and stick, reports it when it changes and otherwise
 * leaves repeats to Tick, which can also be called by itself between states. The direction, its
 * repeat time and the last buttons carry over, so one object must follow one pad.
 */
#include "platform/window/GamepadKeys.h"

#include "platform/window/WindowTypes.h"

#include <cstdlib>

UINT GamepadKeys::Direction(const GamepadState& state) {
    // The stick: past the press mark its stronger axis counts; below it, a
    // held direction stays while its axis is past the release mark.
    const int ax = std::abs(state.stickX);
    const int ay = std::abs(state.stickY);
    UINT stick = 0;
    if (ax >= kStickPress || ay >= kStickPress) {
        // A tie goes to the horizontal axis: (-20000, 20000) gives VK_LEFT.
        if (ax >= ay)
            stick = state.stickX < 0 ? VK_LEFT : VK_RIGHT;
        else
            stick = state.stickY < 0 ? VK_UP : VK_DOWN;
    } else if (m_stickAxis == VK_LEFT || m_stickAxis == VK_RIGHT) {
        // With VK_LEFT held, -13000 keeps it and -12000 ends it; +13000 ends it too, as the sign
        // differs.
        if (ax >= kStickRelease && (state.stickX < 0) == (m_stickAxis == VK_LEFT))
            stick = m_stickAxis;
    } else if (m_stickAxis == VK_UP || m_stickAxis == VK_DOWN) {
        if (ay >= kStickRelease && (state.stickY < 0) == (m_stickAxis == VK_UP))
            stick = m_stickAxis;
    }
    // Stored before the d-pad is looked at, so the stick's hold outlasts a d-pad press that
    // overrides it.
    m_stickAxis = static_cast<int>(stick);
    if (state.bUp)
        return VK_UP;
    if (state.bDown)
        return VK_DOWN;
    if (state.bLeft)
        return VK_LEFT;
    if (state.bRight)
        return VK_RIGHT;
    return stick;
}

void GamepadKeys::Update(const GamepadState& state, int64_t now, std::vector<GamepadKey>* pKeys) {
    const UINT direction = Direction(state);
    if (direction != m_direction) {
        m_direction = direction;
        if (direction != 0) {
            pKeys->push_back(GamepadKey{direction, false});
            m_nextRepeat = now + kFirstRepeatMs;
        }
    } else {
        Tick(now, pKeys);
    }
    if (state.bA && !m_last.bA)
        pKeys->push_back(GamepadKey{VK_RETURN, false});
    if ((state.bB && !m_last.bB) || (state.bBack && !m_last.bBack))
        pKeys->push_back(GamepadKey{VK_ESCAPE, false});
    if (state.bRightShoulder && !m_last.bRightShoulder)
        pKeys->push_back(GamepadKey{VK_TAB, false});
    if (state.bLeftShoulder && !m_last.bLeftShoulder)
        pKeys->push_back(GamepadKey{VK_TAB, true});
    m_last = state;
}

void GamepadKeys::Tick(int64_t now, std::vector<GamepadKey>* pKeys) {
    if (m_direction == 0)
        return;
    // One repeat per call however late: missed repeats are not queued up.
    if (now >= m_nextRepeat) {
        pKeys->push_back(GamepadKey{m_direction, false});
        // Counted from now, not from the due time: due at 400 but called at 1000, the next comes
        // at 1150.
        m_nextRepeat = now + kRepeatMs;
    }
}
