// The launcher's keys, for people without a mouse: while the screen waits
// for a click, the digit keys choose a button, Tab, Shift+Tab and the
// arrows move the keyboard focus, Enter and Space press the focused
// button, and Escape closes the screen.
//
// Decisions:
// - '1' to '9' choose buttons 1 to 9 and '0' button 10, the order of the
//   keys on the keyboard; the keypad's digits do the same.
// - A key chooses its button directly, as a click inside that button's
//   first area would, even where another button's area overlaps it: the
//   user named the button.
#pragma once

#include "launcher/core/SpatialNavigation.h"
#include "platform/WinTypes.h"

// The index (0 to 9) of the button the virtual key chooses, or -1 when the
// key chooses none.
int ButtonForKey(UINT nVirtKey);

// The focus move of a key (Tab, Shift+Tab with bShift, an arrow); false for
// any other key.
bool FocusMoveForKey(UINT nVirtKey, bool bShift, FocusMove* pMove);
