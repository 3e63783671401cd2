// A desktop with no screen: a virtual clock, scripted input and a record of
// everything the window layer asked of it. Tests drive time by hand and read
// back sounds, message boxes, timers, process starts and the window's pixels;
// the program itself can run on it too.
//
// Decisions:
// - Time moves only inside WaitEvent: to the next scripted event when it
//   comes no later than the deadline, else to the deadline. Handlers take no
//   time, so timer periods come out exact. At equal times a scripted event
//   comes before the timer due then.
// - Scripted clicks, keys and closes go to the top-most open window: the visible
//   window created last (a modal window over its owner), else the open one
//   created last; an event due while no window is open is dropped.
// - It never hangs: when the script is exhausted and the caller would wait
//   with no deadline, it sends a close request to the open window; asked to
//   wait like that again before time has moved, it ends the session with
//   kQuit. The same happens
//   when the virtual clock would pass the time limit (default one hour), so
//   a timer that never stops cannot keep a loop running for ever.
// - Message boxes return at once with the configured answer (IDOK by
//   default, the first button of the box).
// - Accessible trees, focus moves and announcements are recorded; a
//   scripted press goes to the top-most open window as a click does.
// - Processes and documents opened are recorded and neither started nor
//   opened, unless SetStartProcesses(true): then they are for real (and
//   still recorded).
#pragma once

#include "platform/window/Backend.h"
#include "platform/window/WindowTypes.h"

#include <deque>
#include <map>

class HeadlessBackend : public Backend {
public:
    struct WindowInfo {
        WindowPlacement placement;
        bool bVisible = false;
        bool bDestroyed = false;
        std::vector<DWORD> pixels; // the last presented surface
        int cx = 0;
        int cy = 0;
    };
    struct PresentRecord {
        int64_t time;
        BackendWindow window;
        int cx;
        int cy;
        std::vector<DWORD> pixels; // kept only with KeepPresentHistory(true)
    };
    struct SoundRecord {
        enum Kind { kWave, kDefault, kStop };
        int64_t time;
        Kind kind;
        std::string path; // host path of a wave
    };
    struct MessageBoxRecord {
        int64_t time;
        std::string text;
        std::string caption;
        UINT type;
    };
    struct TimerRecord {
        int64_t time;
        TimerNote note;
    };
    struct ProcessRecord {
        int64_t time;
        std::string path;
        std::vector<std::string> argv;
        std::string cwd;
        intptr_t result;
    };
    struct FocusRecord {
        int64_t time;
        BackendWindow window;
        int nButton;
    };
    struct AnnounceRecord {
        int64_t time;
        BackendWindow window;
        std::string text;
    };
    struct OpenRecord {
        int64_t time;
        std::string target;
        std::string cwd;
        intptr_t result;
    };

    HeadlessBackend();

    // --- Configuration ----------------------------------------------------
    void SetScreen(const RECT& rcScreen, const RECT& rcWorkArea);
    void SetFrameMetrics(const FrameMetrics& metrics) { m_metrics = metrics; }
    void SetMessageBoxAnswer(int nAnswer) { m_nAnswer = nAnswer; }
    void SetStartProcesses(bool bStart) { m_bStartProcesses = bStart; }
    void SetTimeLimit(int64_t ms) { m_timeLimit = ms; }
    void KeepPresentHistory(bool bKeep) { m_bKeepHistory = bKeep; }
    // Also writes each message box to standard error ("caption: text"), so
    // that a program run with no screen still tells its user what went
    // wrong.
    void EchoMessageBoxes(bool bEcho) { m_bEchoBoxes = bEcho; }
    // What DisplayScaleFactor reports (default 0: the display says nothing).
    void SetDisplayScaleFactor(double dFactor) { m_dDisplayFactor = dFactor; }

    // --- Script (times in milliseconds on the virtual clock) ---------------
    // (x, y) in the window's surface coordinates.
    void ScriptClick(int64_t time, int x, int y);
    // A key pressed, by its virtual-key code, with or without Shift held.
    void ScriptKey(int64_t time, UINT nVirtKey, bool bShift = false);
    // A screen reader pressing button k of the window's accessible tree.
    void ScriptPress(int64_t time, int nButton);
    void ScriptClose(int64_t time);
    void ScriptExpose(int64_t time);
    void ScriptQuit(int64_t time);

    // --- Records ----------------------------------------------------------
    const std::map<BackendWindow, WindowInfo>& Windows() const { return m_windows; }
    // The first window ever created; NULL before any.
    const WindowInfo* FirstWindow() const;
    // A pixel of the first window's last presented surface; 0xFFFFFFFF
    // outside it or before any present.
    DWORD Pixel(int x, int y) const;
    const std::vector<PresentRecord>& Presents() const { return m_presents; }
    const std::vector<SoundRecord>& Sounds() const { return m_sounds; }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_boxes; }
    const std::vector<TimerRecord>& Timers() const { return m_timers; }
    const std::vector<ProcessRecord>& Processes() const { return m_processes; }
    const std::vector<OpenRecord>& Opens() const { return m_opens; }
    // Each window's accessible tree as last published (withdrawn: empty).
    const std::map<BackendWindow, AccessibleTree>& AccessibleTrees() const { return m_trees; }
    const std::vector<FocusRecord>& AccessibleFocuses() const { return m_focuses; }
    const std::vector<AnnounceRecord>& Announcements() const { return m_announcements; }
    // Close requests and quits the backend made up because nothing was left
    // to do.
    int AutoCloses() const { return m_nAutoCloses; }

    // --- Backend ----------------------------------------------------------
    RECT ScreenRect() override { return m_rcScreen; }
    RECT WorkArea() override { return m_rcWorkArea; }
    FrameMetrics GetFrameMetrics() override { return m_metrics; }
    BackendWindow CreateWindow(const WindowPlacement& placement) override;
    void ShowWindow(BackendWindow window, bool bShow) override;
    void PlaceWindow(BackendWindow window, const WindowPlacement& placement) override;
    void DestroyWindow(BackendWindow window) override;
    void Present(BackendWindow window, const DWORD* pPixels, int cx, int cy) override;
    DWORD* BeginPresent(BackendWindow window, int cx, int cy, int* pPitch) override;
    void EndPresent(BackendWindow window) override;
    double DisplayScaleFactor() override { return m_dDisplayFactor; }
    int64_t Now() override { return m_now; }
    BackendEvent WaitEvent(int64_t deadline) override;
    void NoteTimer(const TimerNote& note) override;
    void PublishAccessibleTree(BackendWindow window, const AccessibleTree& tree) override;
    void SetAccessibleFocus(BackendWindow window, int nButton) override;
    void Announce(BackendWindow window, const std::string& text) override;
    int ShowMessageBox(BackendWindow owner, const std::string& text, const std::string& caption,
                       UINT type) override;
    bool PlayWave(const std::string& hostPath) override;
    void PlayDefaultSound() override;
    void StopSound() override;
    intptr_t StartProcess(const std::string& hostPath,
                          const std::vector<std::string>& argv) override;
    intptr_t OpenDocument(const std::string& target) override;

private:
    struct Scripted {
        int64_t time;
        BackendEvent event;
    };
    void Script(int64_t time, BackendEvent::Type type, int x, int y, UINT key = 0,
                bool bShift = false);
    void RecordPresent(BackendWindow window, const WindowInfo& info);
    BackendWindow OpenWindow() const;
    BackendEvent MadeUpEnd();

    RECT m_rcScreen;
    RECT m_rcWorkArea;
    FrameMetrics m_metrics;
    int m_nAnswer = IDOK;
    bool m_bStartProcesses = false;
    bool m_bKeepHistory = true;
    bool m_bEchoBoxes = false;
    double m_dDisplayFactor = 0.0;
    int64_t m_timeLimit = 60 * 60 * 1000;
    int64_t m_now = 0;
    int m_nAutoCloses = 0;
    bool m_bCloseSent = false; // a made-up close since time last moved
    BackendWindow m_nextWindow = 1;
    std::deque<Scripted> m_script; // ordered by time, then by insertion
    std::map<BackendWindow, WindowInfo> m_windows;
    std::vector<PresentRecord> m_presents;
    std::vector<SoundRecord> m_sounds;
    std::vector<MessageBoxRecord> m_boxes;
    std::vector<TimerRecord> m_timers;
    std::vector<ProcessRecord> m_processes;
    std::vector<OpenRecord> m_opens;
    std::map<BackendWindow, AccessibleTree> m_trees;
    std::vector<FocusRecord> m_focuses;
    std::vector<AnnounceRecord> m_announcements;
};
