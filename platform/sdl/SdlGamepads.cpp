/*
 * Turns SDL's controller events into launcher keys, keeping one record per pad under its joystick
 * instance id. Handle opens newly added devices itself and rewrites removals, buttons and axes as
 * PadEvents for Apply, which changes one field of the pad's state and lets that pad's key mapper
 * append the resulting keys. Between events, NextRepeat tells the caller when a held direction is
 * next due and Tick then collects the repeats. The times passed to Handle, Apply and Tick must
 * come from one clock, since the mappers keep them between calls.
 */
#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

namespace {

PadControl ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadControl::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadControl::kDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadControl::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadControl::kRight;
    case SDL_CONTROLLER_BUTTON_A:
        return PadControl::kA;
    case SDL_CONTROLLER_BUTTON_B:
        return PadControl::kB;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadControl::kBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadControl::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadControl::kRightShoulder;
    default:
        return PadControl::kOther;
    }
}

// The right stick and the triggers come out as kOther, which Apply drops without touching the
// pad's state.
PadControl AxisOf(Uint8 axis) {
    return axis == SDL_CONTROLLER_AXIS_LEFTX   ? PadControl::kLeftX
           : axis == SDL_CONTROLLER_AXIS_LEFTY ? PadControl::kLeftY
                                               : PadControl::kOther;
}

// The button's place in the pad's state; NULL for others.
bool* ButtonField(GamepadState& s, PadControl c) {
    switch (c) {
    case PadControl::kUp:
        return &s.bUp;
    case PadControl::kDown:
        return &s.bDown;
    case PadControl::kLeft:
        return &s.bLeft;
    case PadControl::kRight:
        return &s.bRight;
    case PadControl::kA:
        return &s.bA;
    case PadControl::kB:
        return &s.bB;
    case PadControl::kBack:
        return &s.bBack;
    case PadControl::kLeftShoulder:
        return &s.bLeftShoulder;
    case PadControl::kRightShoulder:
        return &s.bRightShoulder;
    default:
        return NULL;
    }
}

} // namespace

SdlGamepads::~SdlGamepads() {
    // Controllers are closed before the subsystem quits, as their handles belong to it. An entry
    // that Apply made for an unopened pad has no handle to close.
    for (auto& p : m_pads)
        if (p.second.controller != nullptr)
            SDL_GameControllerClose(p.second.controller);
    m_pads.clear();
    if (m_bStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Start() {
    // SDL counts subsystem starts, so the result is kept to let the destructor quit only after a
    // start that succeeded.
    m_bStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return m_bStarted;
}

bool SdlGamepads::Handle(const SDL_Event& e, int64_t now, std::vector<GamepadKey>* pKeys) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is a device index here; the pad is known by its instance id.
        SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
        if (gc == NULL)
            return true;
        int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        auto it = id < 0 ? m_pads.end() : m_pads.find(id);
        // An entry without a controller, made by an earlier Apply, does not count as a duplicate:
        // it takes the new handle and keeps its state. Opening an open device again only raises
        // SDL's reference count, so the close here gives back that extra reference.
        if (id < 0 || (it != m_pads.end() && it->second.controller != nullptr)) {
            SDL_GameControllerClose(gc); // reported twice: already open
            return true;
        }
        m_pads[id].controller = gc;
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        // Unlike in the added event, `which` is already the instance id here.
        Apply(PadEvent{PadEvent::kRemoved, e.cdevice.which, PadControl::kOther, 0}, now, pKeys);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        Apply(PadEvent{e.type == SDL_CONTROLLERBUTTONDOWN ? PadEvent::kButtonDown
                                                          : PadEvent::kButtonUp,
                       e.cbutton.which, ButtonOf(e.cbutton.button), 0},
              now, pKeys);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        Apply(PadEvent{PadEvent::kAxis, e.caxis.which, AxisOf(e.caxis.axis), e.caxis.value}, now,
              pKeys);
        return true;
    default:
        return false;
    }
}

void SdlGamepads::Apply(const PadEvent& e, int64_t now, std::vector<GamepadKey>* pKeys) {
    if (e.kind == PadEvent::kRemoved) {
        // Removing an unknown pad does nothing. Erasing the entry also drops its mapper, so a
        // direction held while unplugging stops repeating.
        auto it = m_pads.find(e.pad);
        if (it != m_pads.end()) {
            if (it->second.controller != nullptr)
                SDL_GameControllerClose(it->second.controller);
            m_pads.erase(it); // with it whatever it held
        }
        return;
    }
    // SDL reports only pads that were opened; one met here first is
    // followed all the same.
    Pad& pad = m_pads[e.pad];
    if (e.kind == PadEvent::kAxis) {
        if (e.control == PadControl::kLeftX)
            pad.state.stickX = e.value;
        else if (e.control == PadControl::kLeftY)
            pad.state.stickY = e.value; // down is positive, as GamepadState
        else
            return;
    } else if (bool* field = ButtonField(pad.state, e.control)) {
        *field = e.kind == PadEvent::kButtonDown;
    } else {
        return;
    }
    // The mapper is given the pad's whole state after each change, not the single event.
    pad.keys.Update(pad.state, now, pKeys);
}

void SdlGamepads::Tick(int64_t now, std::vector<GamepadKey>* pKeys) {
    for (auto& p : m_pads)
        p.second.keys.Tick(now, pKeys);
}

int64_t SdlGamepads::NextRepeat() const {
    int64_t next = -1;
    for (const auto& p : m_pads) {
        int64_t t = p.second.keys.NextRepeat();
        // -1 means no repeat, so it must not win as the smallest: pads answering -1, 500 and 300
        // give 300.
        if (t >= 0 && (next < 0 || t < next))
            next = t;
    }
    return next;
}
