// The launcher's windows for Linux screen readers: an accessibility tree
// over AT-SPI through ATK and its bridge, all loaded at run time.
//
// The tree: the application (named after the program), one frame per
// window that published a tree (named by its title), one push button per
// button (its name, its bounds on the screen, one action "press" and the
// focus state), and, while one is open, a message box as an alert holding
// its text as a label.
//
// Decisions:
// - GLib, ATK and the bridge are opened with dlopen by Start (the backend
//   calls it once a tree is published and a picture shown). Any of them
//   missing, no session bus (DBUS_SESSION_BUS_ADDRESS or AT_SPI_BUS_ADDRESS
//   unset: the bus library would start one of its own), no accessibility
//   bus, or NO_AT_BRIDGE=1: Start gives NULL and the launcher runs as
//   without it; what the libraries would print is never shown (GLib's log
//   handler is silenced for good: nothing else in the process uses GLib).
// - The libraries stay loaded for the life of the process; ATK has one
//   root per process, so one bridge at a time.
// - The bridge's messages are handled on the launcher's own thread, in
//   Pump, which the backend calls every turn of its wait. So that an idle
//   launcher (blocked in its wait) still answers a screen reader, a small
//   thread watches the descriptors GLib last polled and wakes the wait
//   through the callback the backend gives; it never touches GLib itself.
// - A press through the "press" action is queued, not acted on: the backend
//   reports it from its wait as any input.
// - Focus moves notify the focused state of the old and new button; an
//   announcement is ATK's "announcement" signal on the frame, where the
//   installed ATK has it (silently nothing otherwise).
#pragma once

#include "platform/WinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AtkBridge {
public:
    struct Button {
        std::string name;
        RECT rcBounds; // in the window's client area; right and bottom exclusive
    };
    struct Press {
        int window;
        int button;
    };
    // The window's client area on the screen; false when it is gone.
    typedef std::function<bool(int window, RECT* prcScreen)> PlaceFn;
    // Wakes the backend's wait; called from the watching thread.
    typedef std::function<void()> WakeFn;

    // Loads the libraries and joins the accessibility bus; NULL when that
    // cannot be done (then nothing was left running).
    static std::unique_ptr<AtkBridge> Start(const std::string& appName, PlaceFn place, WakeFn wake);
    ~AtkBridge();
    AtkBridge(const AtkBridge&) = delete;
    AtkBridge& operator=(const AtkBridge&) = delete;

    // Answers what the bus asked since the last turn; never blocks.
    void Pump();
    // Replaces the window's frame; no title and no buttons remove it.
    void Publish(int window, const std::string& title, const std::vector<Button>& buttons);
    void Focus(int window, int button);
    void Announce(int window, const std::string& text);
    // A message box: shown as an alert over the window until EndAlert.
    void BeginAlert(const std::string& caption, const std::string& text);
    void EndAlert();
    // Takes the presses queued since the last call.
    std::vector<Press> TakePresses();

    struct Impl;

private:
    AtkBridge() = default;
    Impl* m_impl = nullptr;
};
