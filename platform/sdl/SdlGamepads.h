// Game controllers on Linux through SDL's game controller API: pads are
// opened as they are plugged in (SDL reports those present at start as
// plugged in too) and closed as they go, and their buttons and left stick
// become keys through GamepadKeys, one mapper per pad.
//
// Decisions:
// - Where the subsystem cannot start (no joystick support, no access to
//   the devices), there are simply no gamepads: nothing is reported and
//   the launcher runs as without one.
// - SDL delivers controller events only while one of our windows has the
//   input focus, so a pad never acts on a launcher in the background.
#pragma once

#include "platform/window/GamepadKeys.h"

#include <map>

union SDL_Event;
struct _SDL_GameController;

// A controller event in our own terms, as Handle reads SDL's.
enum class PadControl {
    kUp,
    kDown,
    kLeft,
    kRight,
    kA,
    kB,
    kBack,
    kLeftShoulder,
    kRightShoulder,
    kLeftX, // axes
    kLeftY,
    kOther // a button or axis the launcher does not use
};
struct PadEvent {
    enum Kind { kButtonDown, kButtonUp, kAxis, kRemoved };
    Kind kind;
    int pad; // the joystick's instance id
    PadControl control;
    int value; // kAxis: -32768 to 32767, right and down positive
};

class SdlGamepads {
public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Starts SDL's game controller subsystem; false (and no gamepads) when
    // it cannot.
    bool Start();
    // A controller event: hot-plugging, buttons and axes. Appends the keys it
    // gives; false when the event is not a controller's.
    bool Handle(const SDL_Event& e, int64_t now, std::vector<GamepadKey>* pKeys);
    // A button, an axis or an unplugging, in our terms.
    void Apply(const PadEvent& e, int64_t now, std::vector<GamepadKey>* pKeys);
    // Repeats of held directions due by `now`.
    void Tick(int64_t now, std::vector<GamepadKey>* pKeys);
    // The earliest repeat due; -1 when none.
    int64_t NextRepeat() const;

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        GamepadState state;
        GamepadKeys keys;
    };
    bool m_bStarted = false;
    std::map<int, Pad> m_pads; // by joystick instance id
};
