// Win32Backend: our types to the desktop's plain ones and back, one line a
// call.

#include "platform/win32/Win32Backend.h"

#include "platform/win32/Win32Desktop.h"
#include "platform/window/GamepadKeys.h"

#include <deque>
#include <map>

namespace {

// XInput's button bits (XINPUT_GAMEPAD_*).
const unsigned kPadUp = 0x0001;
const unsigned kPadDown = 0x0002;
const unsigned kPadLeft = 0x0004;
const unsigned kPadRight = 0x0008;
const unsigned kPadBack = 0x0020;
const unsigned kPadLeftShoulder = 0x0100;
const unsigned kPadRightShoulder = 0x0200;
const unsigned kPadA = 0x1000;
const unsigned kPadB = 0x2000;

// Each flag is one masked bit, so buttons 0x1001 gives bUp and bA and nothing else. Bits without a
// constant above are dropped here, and the layers after this one do not see them.
GamepadState ToGamepadState(const win32::PadReading& r) {
    GamepadState s;
    s.bUp = (r.buttons & kPadUp) != 0;
    s.bDown = (r.buttons & kPadDown) != 0;
    s.bLeft = (r.buttons & kPadLeft) != 0;
    s.bRight = (r.buttons & kPadRight) != 0;
    s.bA = (r.buttons & kPadA) != 0;
    s.bB = (r.buttons & kPadB) != 0;
    s.bBack = (r.buttons & kPadBack) != 0;
    s.bLeftShoulder = (r.buttons & kPadLeftShoulder) != 0;
    s.bRightShoulder = (r.buttons & kPadRightShoulder) != 0;
    s.stickX = r.thumbX;
    // XInput's stick is positive upwards; ours downwards.
    s.stickY = r.thumbY <= -32768 ? 32767 : -r.thumbY;
    return s;
}

RECT ToRect(const win32::Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// Braces refuse a narrowing conversion; the casts keep this compiling whatever integer type RECT's
// fields have.
win32::Rect FromRect(const RECT& r) {
    return win32::Rect{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                       static_cast<int>(r.bottom)};
}

// The switch has no default, so a compiler that checks enums can point out a kind added to Input
// but not mapped here. WaitEvent handles kNone itself and does not pass it on.
BackendEvent::Type ToEventType(win32::Input::Kind kind) {
    switch (kind) {
    case win32::Input::kClick:
        return BackendEvent::kClick;
    case win32::Input::kClose:
        return BackendEvent::kCloseRequest;
    case win32::Input::kQuit:
        return BackendEvent::kQuit;
    case win32::Input::kKey:
        return BackendEvent::kKeyDown;
    case win32::Input::kPress:
        return BackendEvent::kPress;
    case win32::Input::kNone:
        break;
    }
    return BackendEvent::kTimeout;
}

class Win32Backend : public Backend {
public:
    explicit Win32Backend(std::unique_ptr<win32::Desktop> desktop)
        : m_desktop(std::move(desktop)) {}

    RECT ScreenRect() override { return ToRect(m_desktop->Screen()); }
    RECT WorkArea() override { return ToRect(m_desktop->WorkArea()); }
    FrameMetrics GetFrameMetrics() override {
        win32::FrameSizes f = m_desktop->Frame();
        return FrameMetrics{f.cxDlgFrame, f.cyDlgFrame, f.cyCaption};
    }
    // The id comes straight from the desktop: 0 when the surface has no positive size or the
    // system refuses the window.
    BackendWindow CreateWindow(const WindowPlacement& p) override {
        return m_desktop->OpenWindow(FromRect(p.rcWindow), p.cxSurface, p.cySurface, p.bDecorated,
                                     p.title);
    }
    void ShowWindow(BackendWindow window, bool bShow) override { m_desktop->Show(window, bShow); }
    void PlaceWindow(BackendWindow window, const WindowPlacement& p) override {
        m_desktop->Place(window, FromRect(p.rcWindow), p.cxSurface, p.cySurface, p.bDecorated,
                         p.title);
    }
    void DestroyWindow(BackendWindow window) override { m_desktop->Close(window); }
    void Present(BackendWindow window, const DWORD* pPixels, int cx, int cy) override {
        m_desktop->Present(window, pPixels, cx, cy);
    }
    // The pitch is counted in pixels, not bytes: rows follow each other without padding. The
    // pointer is the window's own kept picture, so it is null for an unknown window or an empty
    // size, and nothing is drawn until EndPresent.
    DWORD* BeginPresent(BackendWindow window, int cx, int cy, int* pPitch) override {
        *pPitch = cx;
        return m_desktop->BeginPresent(window, cx, cy);
    }
    void EndPresent(BackendWindow window) override { m_desktop->EndPresent(window); }
    double DisplayScaleFactor() override { return m_desktop->ScaleFactor(); }

    int64_t Now() override { return m_desktop->Now(); }
    // Merges two sources: the desktop's input queue and the keys made from gamepads. Each round
    // hands out a queued pad key first, then sleeps until input, the next pad reading, the next
    // repeat or the caller's deadline, whichever is first. A negative deadline means no limit.
    BackendEvent WaitEvent(int64_t deadline) override {
        for (;;) {
            // One reading can make several keys, and a call returns a single event; the rest wait
            // here for the next calls, in order.
            if (!m_pending.empty()) {
                BackendEvent ev = m_pending.front();
                m_pending.pop_front();
                return ev;
            }
            // Woken for the pads' readings and held directions' repeats.
            int64_t until = deadline;
            // Negative times mean "none" and must not win the comparison. With deadline 5000, a
            // pad reading due at 1016 and no repeat (-1), the wait ends at 1016; with all three
            // negative it lasts until input comes.
            for (int64_t t : {m_desktop->NextPadRead(), NextRepeat()})
                if (t >= 0 && (until < 0 || t < until))
                    until = t;
            win32::Input in = m_desktop->Wait(until);
            if (in.kind != win32::Input::kNone) {
                BackendEvent ev;
                // For a press from a screen reader, key below holds the index of the button, not a
                // key code.
                ev.type = ToEventType(in.kind);
                ev.window = in.window;
                ev.x = in.x;
                ev.y = in.y;
                ev.key = in.key;
                ev.bShift = in.shift;
                return ev;
            }
            // Reached only when the wait ran out, perhaps just for the pads and long before the
            // caller's deadline.
            ReadPads();
            // Keys just queued go before the timeout, even when the deadline has passed too. Woken
            // at 1016 with a deadline of 5000, the loop simply goes round again.
            if (m_pending.empty() && deadline >= 0 && Now() >= deadline)
                return BackendEvent();
        }
    }

    int ShowMessageBox(BackendWindow owner, const std::string& text, const std::string& caption,
                       UINT type) override {
        return m_desktop->Alert(owner, text, caption, type);
    }

    // The order of the buttons matters: an entry's index is what SetAccessibleFocus takes and what
    // a press event reports in its key.
    void PublishAccessibleTree(BackendWindow window, const AccessibleTree& tree) override {
        std::vector<win32::AccessibleEntry> entries;
        for (const AccessibleButton& b : tree.buttons)
            entries.push_back(win32::AccessibleEntry{b.name, FromRect(b.rcBounds)});
        m_desktop->Publish(window, tree.title, entries);
    }
    void SetAccessibleFocus(BackendWindow window, int nButton) override {
        m_desktop->FocusEntry(window, nButton);
    }
    void Announce(BackendWindow window, const std::string& text) override {
        m_desktop->Announce(window, text);
    }

    bool PlayWave(const std::string& hostPath) override { return m_desktop->PlayWave(hostPath); }
    void PlayDefaultSound() override { m_desktop->PlayDefault(); }
    void StopSound() override { m_desktop->StopSound(); }

private:
    // The earliest repeat over the pads seen so far, or -1 when none has one pending.
    int64_t NextRepeat() const {
        int64_t next = -1;
        for (const auto& p : m_pads) {
            int64_t t = p.second.NextRepeat();
            if (t >= 0 && (next < 0 || t < next))
                next = t;
        }
        return next;
    }
    // Reads the pads that are due and queues their keys for our window in
    // the foreground; a pad never acts on a launcher in the background.
    void ReadPads() {
        // One time for the whole pass, so that Update and Tick work from the same moment for every
        // pad.
        const int64_t now = Now();
        std::vector<GamepadKey> keys;
        // The wake may have been for a repeat only; then the pads are not read again and just the
        // ticks below run.
        int64_t due = m_desktop->NextPadRead();
        if (due >= 0 && now >= due) {
            std::vector<win32::PadReading> readings;
            m_desktop->ReadPads(&readings);
            // The first reading from a slot creates its entry. A pad that was unplugged comes once
            // with all zeros, so its keys are seen as released instead of held for ever.
            for (const win32::PadReading& r : readings)
                m_pads[r.slot].Update(ToGamepadState(r), now, &keys);
        }
        for (auto& p : m_pads)
            p.second.Tick(now, &keys);
        if (keys.empty())
            return;
        // Asked after the pads were updated: keys made while another program is in front are
        // dropped, yet the pads' state stays current, so they do not turn up later.
        int window = m_desktop->ForegroundWindow();
        if (window == 0)
            return;
        for (const GamepadKey& k : keys) {
            BackendEvent ev;
            ev.type = BackendEvent::kKeyDown;
            ev.window = window;
            ev.key = k.key;
            ev.bShift = k.bShift;
            m_pending.push_back(ev);
        }
    }

    std::unique_ptr<win32::Desktop> m_desktop;
    std::map<int, GamepadKeys> m_pads;  // by XInput slot
    std::deque<BackendEvent> m_pending; // keys from pads, not yet reported
};

} // namespace

std::unique_ptr<Backend> OpenWin32Backend(std::string* pError) {
    std::unique_ptr<win32::Desktop> desktop = win32::Desktop::Open(pError);
    if (!desktop)
        return nullptr;
    return std::make_unique<Win32Backend>(std::move(desktop));
}
