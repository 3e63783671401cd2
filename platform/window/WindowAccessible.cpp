// The window manager's accessible trees: publication, the mapping of item
// places to the desktop's client pixels, withdrawal with the publisher, and
// presses delivered from the queue. See Accessible.h.

#include "platform/window/Accessible.h"
#include "platform/window/WindowManager.h"
#include "platform/window/Wnd.h"

#include <algorithm>

// Keeps one accessible tree per top-level window, in that window's record, so a new publication
// replaces the one before whichever child it came from. Publishing stores the items and handler,
// and RefreshAccessible maps the items to desktop pixels and hands them to the backend; it can be
// called again when places change. A press comes back as an item index and runs the stored
// handler. The Afx functions forward to the window manager and ignore a NULL window.
void WindowManager::PublishAccessible(HWND hWnd, const std::string& title,
                                      const std::vector<AccessibleItem>& items,
                                      AccessiblePressFn onPress) {
    WindowRecord* top = Find(TopLevelOf(hWnd));
    if (top == NULL)
        return;
    top->hAccessible = hWnd;
    top->accessibleTitle = title;
    top->accessibleItems = items;
    top->onAccessiblePress = std::move(onPress);
    RefreshAccessible(top->hWnd);
}

void WindowManager::RefreshAccessible(HWND hTop) {
    WindowRecord* top = Find(hTop);
    if (top == NULL || top->backend == kNoBackendWindow || top->hAccessible == NULL)
        return;
    AccessibleTree tree;
    // If the publisher no longer has a record, the tree stays empty and is still sent, which
    // clears what the desktop showed.
    if (Find(top->hAccessible) != NULL) {
        tree.title = top->accessibleTitle;
        // Publisher's client pixels -> surface pixels -> the desktop's
        // enlarged client area. Places reaching outside the publisher's
        // client area are cut to it: a screen reader points at what shows.
        const RECT client = ClientInSurface(top->hAccessible);
        const RECT scaled = top->geometry.ScaledRect();
        const LONG n = top->geometry.Scale();
        for (const AccessibleItem& item : top->accessibleItems) {
            // The right and bottom of rcItem are inclusive, hence the + 1: an item from 10 to 19
            // becomes 10 to 20 and is ten pixels wide.
            RECT r = {client.left + item.rcItem.left, client.top + item.rcItem.top,
                      client.left + item.rcItem.right + 1, client.top + item.rcItem.bottom + 1};
            r.left = std::max(r.left, client.left);
            r.top = std::max(r.top, client.top);
            // Cutting against the new left and top keeps the rectangle from inverting. With a
            // client of 0 to 100, an item at 120 to 130 ends as 120 to 120. It is still added, so
            // a button's index stays equal to its item's index.
            r.right = std::max(r.left, std::min(r.right, client.right));
            r.bottom = std::max(r.top, std::min(r.bottom, client.bottom));
            tree.buttons.push_back(AccessibleButton{
                item.name, RECT{scaled.left + r.left * n, scaled.top + r.top * n,
                                scaled.left + r.right * n, scaled.top + r.bottom * n}});
        }
    }
    backend().PublishAccessibleTree(top->backend, tree);
}

void WindowManager::WithdrawAccessible(HWND hWnd) {
    // Searches by the stored handle instead of climbing from hWnd, so it works even when hWnd has
    // no record any more.
    for (HWND h : m_topLevels) {
        WindowRecord* top = Find(h);
        if (top == NULL || top->hAccessible != hWnd)
            continue;
        if (top->backend != kNoBackendWindow)
            backend().PublishAccessibleTree(top->backend, AccessibleTree());
        top->hAccessible = NULL;
        top->accessibleTitle.clear();
        top->accessibleItems.clear();
        top->onAccessiblePress = nullptr;
    }
}

void WindowManager::SetAccessibleFocus(HWND hWnd, int nItem) {
    WindowRecord* top = Find(TopLevelOf(hWnd));
    if (top != NULL && top->backend != kNoBackendWindow)
        backend().SetAccessibleFocus(top->backend, nItem);
}

void WindowManager::Announce(HWND hWnd, const std::string& text) {
    WindowRecord* top = Find(TopLevelOf(hWnd));
    if (top != NULL && top->backend != kNoBackendWindow)
        backend().Announce(top->backend, text);
}

void WindowManager::PressAccessible(HWND hTop, int nItem) {
    WindowRecord* top = Find(hTop);
    // The index is checked against the items held now, since the list may have been replaced or
    // withdrawn since the press was made.
    if (top == NULL || top->hAccessible == NULL || !top->onAccessiblePress || nItem < 0 ||
        nItem >= static_cast<int>(top->accessibleItems.size()))
        return;
    // A copy: the handler may publish anew or destroy the window.
    AccessiblePressFn onPress = top->onAccessiblePress;
    onPress(nItem);
}

void AfxPublishAccessible(CWnd* pWnd, const std::string& title,
                          const std::vector<AccessibleItem>& items, AccessiblePressFn onPress) {
    if (pWnd != NULL)
        WindowManager::Get().PublishAccessible(pWnd->GetSafeHwnd(), title, items,
                                               std::move(onPress));
}

void AfxSetAccessibleFocus(CWnd* pWnd, int nItem) {
    if (pWnd != NULL)
        WindowManager::Get().SetAccessibleFocus(pWnd->GetSafeHwnd(), nItem);
}

void AfxAnnounce(CWnd* pWnd, const std::string& text) {
    if (pWnd != NULL)
        WindowManager::Get().Announce(pWnd->GetSafeHwnd(), text);
}

short GetKeyState(int nVirtKey) {
    // The high bit marks a key as down and makes the short negative. Only Shift is tracked; other
    // keys read as up.
    if (nVirtKey == VK_SHIFT && WindowManager::Get().ShiftDown())
        return static_cast<short>(0x8000);
    return 0;
}
