// What a window tells assistive technologies, and the keys' modifier state:
// the window layer's side of screen readers. A window publishes its
// accessible tree (a title and named buttons at places in its own client
// area); the window layer turns the places into the desktop's pixels, keeps
// them right when the window moves or its scale changes, and hands the tree
// to the backend. A screen reader's press arrives, like a click, through the
// message loop: the publisher's press handler runs from there, never from
// inside the desktop's wait.
//
// Decisions:
// - One tree per top-level window; a later publication replaces it, also
//   one by another of its windows. The tree goes with its publisher: when
//   that window is destroyed, the tree is withdrawn.
// - Presses reach the handler only while the top-level window is visible
//   and enabled, as clicks do; a press for a button the tree no longer has
//   is dropped.
// - Without a backend bridge all of this costs a few records and nothing
//   else; nothing on screen changes.
#pragma once

#include "platform/window/WindowTypes.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;

struct AccessibleItem {
    std::string name; // UTF-8
    RECT rcItem;      // in the publisher's client pixels, inclusive edges (as click areas)
};

typedef std::function<void(int nItem)> AccessiblePressFn;

// Publishes `pWnd`'s tree: `title` and `items`; `onPress` runs (from the
// message loop) when a screen reader presses item k.
void AfxPublishAccessible(CWnd* pWnd, const std::string& title,
                          const std::vector<AccessibleItem>& items, AccessiblePressFn onPress);
// Moves the accessible focus to item k of pWnd's tree (-1: none).
void AfxSetAccessibleFocus(CWnd* pWnd, int nItem);
// Has the screen reader speak `text` for pWnd's top-level window.
void AfxAnnounce(CWnd* pWnd, const std::string& text);

// The state of a key as of the key message being handled: the high bit set
// (a negative value) while it is held. Known for VK_SHIFT; 0 for others.
short GetKeyState(int nVirtKey);
