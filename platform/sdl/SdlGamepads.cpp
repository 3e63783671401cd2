#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

namespace {

// The button's place in the pad's state; NULL for buttons the launcher
// does not use.
bool* ButtonField(GamepadState& s, Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return &s.bUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return &s.bDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return &s.bLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return &s.bRight;
    case SDL_CONTROLLER_BUTTON_A:
        return &s.bA;
    case SDL_CONTROLLER_BUTTON_B:
        return &s.bB;
    case SDL_CONTROLLER_BUTTON_BACK:
        return &s.bBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return &s.bLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return &s.bRightShoulder;
    default:
        return NULL;
    }
}

} // namespace

SdlGamepads::~SdlGamepads() {
    for (auto& p : m_pads)
        if (p.second.controller != nullptr)
            SDL_GameControllerClose(p.second.controller);
    m_pads.clear();
    if (m_bStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Start() {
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
        if (id < 0 || m_pads.count(id) != 0) {
            SDL_GameControllerClose(gc); // reported twice: already open
            return true;
        }
        m_pads[id].controller = gc;
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = m_pads.find(e.cdevice.which);
        if (it != m_pads.end()) {
            if (it->second.controller != nullptr)
                SDL_GameControllerClose(it->second.controller);
            m_pads.erase(it); // with it whatever it held
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        // SDL reports only pads that were opened; one met here first is
        // followed all the same.
        Pad& pad = m_pads[e.cbutton.which];
        if (bool* field = ButtonField(pad.state, e.cbutton.button)) {
            *field = e.type == SDL_CONTROLLERBUTTONDOWN;
            pad.keys.Update(pad.state, now, pKeys);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad& pad = m_pads[e.caxis.which];
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            pad.state.stickX = e.caxis.value;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            pad.state.stickY = e.caxis.value; // down is positive, as GamepadState
        else
            return true;
        pad.keys.Update(pad.state, now, pKeys);
        return true;
    }
    default:
        return false;
    }
}

void SdlGamepads::Tick(int64_t now, std::vector<GamepadKey>* pKeys) {
    for (auto& p : m_pads)
        p.second.keys.Tick(now, pKeys);
}

int64_t SdlGamepads::NextRepeat() const {
    int64_t next = -1;
    for (const auto& p : m_pads) {
        int64_t t = p.second.keys.NextRepeat();
        if (t >= 0 && (next < 0 || t < next))
            next = t;
    }
    return next;
}
