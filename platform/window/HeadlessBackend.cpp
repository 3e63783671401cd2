// The headless desktop: the virtual clock, the script and the records.
// Default screen: 1024 x 768 with a 28-pixel task bar at the bottom;
// decorations of 3-pixel borders and an 18-pixel caption.

#include "platform/window/HeadlessBackend.h"

#include "platform/ProcessStart.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <unistd.h>

namespace {

// A 1024 x 768 screen with a 28-pixel task bar at the bottom, and the
// decorations of a classic fixed-size dialog frame.
const RECT kScreen = {0, 0, 1024, 768};
const RECT kWorkArea = {0, 0, 1024, 740};
const FrameMetrics kMetrics = {3, 3, 18};

// getcwd writes a terminated string into the oversized buffer, which is then cut at the
// terminator. Gives an empty string on failure, and may change errno.
std::string CurrentDirectory() {
    std::string buf(PATH_MAX, '\0');
    if (::getcwd(&buf[0], buf.size()) == NULL)
        return std::string();
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

} // namespace

HeadlessBackend::HeadlessBackend()
    : m_rcScreen(kScreen), m_rcWorkArea(kWorkArea), m_metrics(kMetrics) {}

void HeadlessBackend::SetScreen(const RECT& rcScreen, const RECT& rcWorkArea) {
    m_rcScreen = rcScreen;
    m_rcWorkArea = rcWorkArea;
}

void HeadlessBackend::Script(int64_t time, BackendEvent::Type type, int x, int y, UINT key,
                             bool bShift) {
    Scripted s;
    s.time = time;
    s.event.type = type;
    s.event.x = x;
    s.event.y = y;
    s.event.key = key;
    s.event.bShift = bShift;
    // Searches back from the end and stops behind the first entry that is not later, so equal
    // times keep the order they were scripted in. With 10, 20, 30 queued, a new 20 goes between 20
    // and 30.
    auto it = m_script.end();
    while (it != m_script.begin() && (it - 1)->time > time)
        --it;
    m_script.insert(it, s);
}

void HeadlessBackend::ScriptClick(int64_t time, int x, int y) {
    Script(time, BackendEvent::kClick, x, y);
}
void HeadlessBackend::ScriptKey(int64_t time, UINT nVirtKey, bool bShift) {
    Script(time, BackendEvent::kKeyDown, 0, 0, nVirtKey, bShift);
}
void HeadlessBackend::ScriptPress(int64_t time, int nButton) {
    // The button index travels in the event's key field.
    Script(time, BackendEvent::kPress, 0, 0, static_cast<UINT>(nButton));
}

void HeadlessBackend::PublishAccessibleTree(BackendWindow window, const AccessibleTree& tree) {
    m_trees[window] = tree;
}
void HeadlessBackend::SetAccessibleFocus(BackendWindow window, int nButton) {
    m_focuses.push_back(FocusRecord{m_now, window, nButton});
}
void HeadlessBackend::Announce(BackendWindow window, const std::string& text) {
    m_announcements.push_back(AnnounceRecord{m_now, window, text});
}
void HeadlessBackend::ScriptClose(int64_t time) {
    Script(time, BackendEvent::kCloseRequest, 0, 0);
}
void HeadlessBackend::ScriptExpose(int64_t time) {
    Script(time, BackendEvent::kExpose, 0, 0);
}
void HeadlessBackend::ScriptQuit(int64_t time) {
    Script(time, BackendEvent::kQuit, 0, 0);
}

// Ids count up from 1 and entries are never erased, so the map's first entry is the oldest window,
// even once destroyed.
const HeadlessBackend::WindowInfo* HeadlessBackend::FirstWindow() const {
    return m_windows.empty() ? NULL : &m_windows.begin()->second;
}

DWORD HeadlessBackend::Pixel(int x, int y) const {
    const WindowInfo* w = FirstWindow();
    if (w == NULL || x < 0 || y < 0 || x >= w->cx || y >= w->cy)
        return 0xFFFFFFFF;
    return w->pixels[static_cast<size_t>(y) * w->cx + x];
}

// Goes from the newest id down. The first visible window wins at once; the newest hidden one is
// remembered as a fallback. With 1 visible, 2 hidden and 3 destroyed the answer is 1; were 1
// hidden as well, it would be 2.
BackendWindow HeadlessBackend::OpenWindow() const {
    BackendWindow open = kNoBackendWindow;
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (it->second.bDestroyed)
            continue;
        if (it->second.bVisible)
            return it->first;
        if (open == kNoBackendWindow)
            open = it->first;
    }
    return open;
}

BackendWindow HeadlessBackend::CreateWindow(const WindowPlacement& placement) {
    BackendWindow id = m_nextWindow++;
    WindowInfo& info = m_windows[id];
    info.placement = placement;
    return id;
}

void HeadlessBackend::ShowWindow(BackendWindow window, bool bShow) {
    auto it = m_windows.find(window);
    if (it != m_windows.end())
        it->second.bVisible = bShow;
}

void HeadlessBackend::PlaceWindow(BackendWindow window, const WindowPlacement& placement) {
    auto it = m_windows.find(window);
    if (it != m_windows.end())
        it->second.placement = placement;
}

// The entry stays, only marked, so its last pixels and placement can still be read. OpenWindow
// tests the mark before visibility, so showing the window again does not bring it back.
void HeadlessBackend::DestroyWindow(BackendWindow window) {
    auto it = m_windows.find(window);
    if (it != m_windows.end()) {
        it->second.bVisible = false;
        it->second.bDestroyed = true;
    }
}

void HeadlessBackend::Present(BackendWindow window, const DWORD* pPixels, int cx, int cy) {
    auto it = m_windows.find(window);
    if (it == m_windows.end() || cx < 0 || cy < 0)
        return;
    WindowInfo& info = it->second;
    info.cx = cx;
    info.cy = cy;
    // Copies cx * cy pixels, so the rows must follow each other without padding. The cast comes
    // first so that the product is not computed in int.
    info.pixels.assign(pPixels, pPixels + static_cast<size_t>(cx) * cy);
    RecordPresent(window, info);
}

// The pointer leads into the window's own vector, so it holds only until the next BeginPresent or
// Present for that window resizes or refills it. The pitch is counted in pixels. The present is
// recorded only when EndPresent is called, after the caller has written the picture.
DWORD* HeadlessBackend::BeginPresent(BackendWindow window, int cx, int cy, int* pPitch) {
    auto it = m_windows.find(window);
    if (it == m_windows.end() || cx <= 0 || cy <= 0)
        return NULL;
    // The window's own record is the buffer: the enlarged picture is written
    // once, where the tests read it.
    WindowInfo& info = it->second;
    info.pixels.resize(static_cast<size_t>(cx) * cy);
    info.cx = cx;
    info.cy = cy;
    *pPitch = cx;
    return info.pixels.data();
}

void HeadlessBackend::EndPresent(BackendWindow window) {
    auto it = m_windows.find(window);
    if (it != m_windows.end())
        RecordPresent(window, it->second);
}

// The pixels are copied, so a later present does not alter earlier records. Without history the
// size and time are still kept, with an empty pixel list.
void HeadlessBackend::RecordPresent(BackendWindow window, const WindowInfo& info) {
    PresentRecord r;
    r.time = m_now;
    r.window = window;
    r.cx = info.cx;
    r.cy = info.cy;
    if (m_bKeepHistory)
        r.pixels = info.pixels;
    m_presents.push_back(std::move(r));
}

// Asks the open window to close first; if that was already asked and the flag is still set, or no
// window is open, it quits. WaitEvent clears the flag when it delivers a scripted window event or
// moves the clock to a deadline. Both kinds of ending are counted.
BackendEvent HeadlessBackend::MadeUpEnd() {
    BackendEvent e;
    BackendWindow open = OpenWindow();
    if (!m_bCloseSent && open != kNoBackendWindow) {
        e.type = BackendEvent::kCloseRequest;
        e.window = open;
        m_bCloseSent = true;
    } else {
        e.type = BackendEvent::kQuit;
    }
    ++m_nAutoCloses;
    return e;
}

// A negative deadline means wait without one. The loop goes round again only after dropping an
// event that had no window to go to.
BackendEvent HeadlessBackend::WaitEvent(int64_t deadline) {
    for (;;) {
        // An event due exactly at the deadline is taken first: with both at 500, the event is
        // returned now and the deadline is met by a later call.
        if (!m_script.empty() && (deadline < 0 || m_script.front().time <= deadline)) {
            Scripted s = m_script.front();
            m_script.pop_front();
            // The event is already off the queue and is lost; the clock stays where it was.
            if (s.time > m_timeLimit)
                return MadeUpEnd();
            // An event scripted for a time already past is delivered at the present time, as the
            // clock must not run backwards.
            if (s.time > m_now)
                m_now = s.time;
            BackendEvent e = s.event;
            // Returned before the window lookup, because a quit needs no open window.
            if (e.type == BackendEvent::kQuit)
                return e;
            e.window = OpenWindow();
            if (e.window == kNoBackendWindow)
                continue; // nobody to receive it
            m_bCloseSent = false;
            return e;
        }
        // Reached when no scripted event is due in time. With the default limit of 3600000, a
        // deadline of 3600001 ends the session instead of moving the clock.
        if (deadline < 0 || deadline > m_timeLimit)
            return MadeUpEnd();
        if (deadline > m_now) {
            m_now = deadline;
            m_bCloseSent = false;
        }
        // A default event stands for the deadline having been reached.
        return BackendEvent();
    }
}

void HeadlessBackend::NoteTimer(const TimerNote& note) {
    m_timers.push_back({m_now, note});
}

int HeadlessBackend::ShowMessageBox(BackendWindow, const std::string& text,
                                    const std::string& caption, UINT type) {
    m_boxes.push_back({m_now, text, caption, type});
    if (m_bEchoBoxes)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return m_nAnswer;
}

bool HeadlessBackend::PlayWave(const std::string& hostPath) {
    m_sounds.push_back({m_now, SoundRecord::kWave, hostPath});
    return true;
}

void HeadlessBackend::PlayDefaultSound() {
    m_sounds.push_back({m_now, SoundRecord::kDefault, std::string()});
}

void HeadlessBackend::StopSound() {
    m_sounds.push_back({m_now, SoundRecord::kStop, std::string()});
}

intptr_t HeadlessBackend::StartProcess(const std::string& hostPath,
                                       const std::vector<std::string>& argv) {
    // Reported as the result when the start is only recorded, so the caller sees something other
    // than the -1 of a failure.
    intptr_t result = 1;
    if (m_bStartProcesses)
        result = StartDetachedProcess(hostPath, argv);
    // Saved at once, because CurrentDirectory and the growing record list can change errno; it is
    // put back after the record is made.
    int err = errno; // the caller reads why a start failed
    m_processes.push_back({m_now, hostPath, argv, CurrentDirectory(), result});
    errno = err;
    return result;
}

intptr_t HeadlessBackend::OpenDocument(const std::string& target) {
    intptr_t result = 1;
    if (m_bStartProcesses)
        result = Backend::OpenDocument(target);
    // Kept across the recording for the same reason as in StartProcess.
    int err = errno;
    m_opens.push_back({m_now, target, CurrentDirectory(), result});
    errno = err;
    return result;
}
