// Microsoft Active Accessibility for the native desktop's windows: the
// client area of a window that published a tree answers WM_GETOBJECT with
// an IAccessible whose children are the buttons (simple elements, child ids
// 1 to n): name, screen location, role push button, state (focusable,
// focused), default action "Press". The window itself is a client object
// named by the title.
//
// Decisions:
// - oleacc.dll (LresultFromObject, CreateStdAccessibleObject) is loaded at
//   run time; without it WM_GETOBJECT goes to the system's default, as
//   before.
// - Objects handed out may outlive the tree or the window: they share its
//   state and, once it is withdrawn, answer every call with
//   CO_E_OBJNOTCONNECTED (no press, no stale names).
// - accDoDefaultAction only queues the press (through `press`); the desktop
//   reports it from its wait as any input.
// - An announcement is an alert: child n + 1 (not counted among the
//   children) named by the text, with EVENT_SYSTEM_ALERT raised for it.
// Included after windows.h, by the files of this folder only.
#pragma once

#include "platform/win32/Win32Desktop.h"

#include <functional>
#include <memory>

namespace win32 {

struct AccessibleState {
    HWND hwnd = NULL; // NULL once withdrawn
    std::string title;
    std::vector<AccessibleEntry> entries;
    int focus = -1;
    std::string announcement;
    std::function<void(int)> press;
};

// The answer to WM_GETOBJECT; handled false when the system's default
// should answer (not the client object, or no oleacc.dll).
LRESULT AnswerGetObject(const std::shared_ptr<AccessibleState>& state, WPARAM wParam, LPARAM lParam,
                        bool* pbHandled);

// Child id of entry k, and of the announcement.
inline LONG ChildIdOf(int k) {
    return k + 1;
}

} // namespace win32
