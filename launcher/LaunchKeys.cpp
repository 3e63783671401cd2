// The digit keys' buttons.

#include "launcher/LaunchKeys.h"

#include "platform/window/WindowTypes.h"

// Translates virtual key codes into the button index or focus move that the view feeds to its
// animation. Neither function keeps state, and an unknown key is reported by the return value
// alone, with *pMove left untouched.
int ButtonForKey(UINT nVirtKey) {
    int nDigit = -1;
    if (nVirtKey >= '0' && nVirtKey <= '9')
        nDigit = static_cast<int>(nVirtKey - '0');
    else if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9)
        nDigit = static_cast<int>(nVirtKey - VK_NUMPAD0);
    if (nDigit < 0)
        return -1;
    // Key '1' gives 0, '9' gives 8 and '0' gives 9.
    return nDigit == 0 ? 9 : nDigit - 1;
}

bool FocusMoveForKey(UINT nVirtKey, bool bShift, FocusMove* pMove) {
    switch (nVirtKey) {
    case VK_TAB:
        *pMove = bShift ? FocusMove::kPrevious : FocusMove::kNext;
        return true;
    case VK_LEFT:
        *pMove = FocusMove::kLeft;
        return true;
    case VK_RIGHT:
        *pMove = FocusMove::kRight;
        return true;
    case VK_UP:
        *pMove = FocusMove::kUp;
        return true;
    case VK_DOWN:
        *pMove = FocusMove::kDown;
        return true;
    }
    return false;
}
