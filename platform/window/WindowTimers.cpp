// The window manager's timers: one list for every window, each entry
// repeating until killed. Periods are clamped to 10 ms .. 0x7FFFFFFF ms; the
// message queue asks for the next deadline and turns a due timer into
// WM_TIMER (see WindowManager.h).

#include "platform/window/WindowManager.h"

#include <algorithm>

namespace {

const UINT kMinElapse = 10;
const UINT kMaxElapse = 0x7FFFFFFF;

} // namespace

UINT_PTR WindowManager::SetTimer(HWND hWnd, UINT_PTR nID, UINT nElapse) {
    if (Find(hWnd) == NULL)
        return 0;
    nElapse = std::min(std::max(nElapse, kMinElapse), kMaxElapse);
    int64_t due = backend().Now() + nElapse;
    backend().NoteTimer(TimerNote{TimerNote::kSet, static_cast<UINT>(nID), nElapse});
    for (Timer& t : m_timers) {
        if (t.hWnd == hWnd && t.nID == nID) {
            t.nElapse = nElapse;
            t.due = due;
            return nID;
        }
    }
    m_timers.push_back(Timer{hWnd, nID, nElapse, due});
    return nID;
}

BOOL WindowManager::KillTimer(HWND hWnd, UINT_PTR nID) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->hWnd == hWnd && it->nID == nID) {
            m_timers.erase(it);
            backend().NoteTimer(TimerNote{TimerNote::kKilled, static_cast<UINT>(nID), 0});
            return TRUE;
        }
    }
    return FALSE;
}

int64_t WindowManager::NextDeadline() const {
    int64_t next = -1;
    for (const Timer& t : m_timers)
        if (next < 0 || t.due < next)
            next = t.due;
    return next;
}
