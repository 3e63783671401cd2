// SDL's controller events to the launcher's keys, as a table: each row is
// a run of events (no hardware: the events are made here) and the keys it
// gives; a pad unplugged while a direction is held stops repeating.
#include "platform/sdl/SdlGamepads.h"
#include "platform/window/WindowTypes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The helpers share the default pad 3, so a Removed() without arguments refers to the same pad as
// a Button() without one.
SDL_Event Button(Uint8 button, bool bDown, SDL_JoystickID pad = 3) {
    SDL_Event e;
    // Clears the whole event, so the fields that are not set below are 0 rather than whatever was
    // in memory.
    SDL_zero(e);
    e.type = bDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    return e;
}

// The value covers the full signed 16-bit range, with up and left negative for the sticks.
SDL_Event Axis(Uint8 axis, Sint16 value, SDL_JoystickID pad = 3) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

SDL_Event Removed(SDL_JoystickID pad = 3) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

// Feeds the events in order, all at time 0, so no key in the result comes from time passing.
// Handle must accept each of them, even one that gives no key. Shift is packed as bit 0x10000,
// above the key codes, so that Shift+Tab and Tab differ in a plain list of numbers.
std::vector<UINT> Keys(SdlGamepads& pads, const std::vector<SDL_Event>& events) {
    std::vector<GamepadKey> keys;
    for (const SDL_Event& e : events)
        EXPECT_TRUE(pads.Handle(e, 0, &keys));
    std::vector<UINT> out;
    for (const GamepadKey& k : keys)
        out.push_back(k.bShift ? (0x10000 | k.key) : k.key);
    return out;
}

TEST(SdlGamepadsTest, ControllerEventsGiveTheLaunchersKeys) {
    const UINT kShiftTab = 0x10000 | VK_TAB;
    // Expected lists hold the keys of the whole run. In the row for A the release adds nothing, so
    // press and release give one VK_RETURN. In the stick row 8000 gives nothing and 30000 gives
    // the single VK_DOWN. The value -32768 is the lowest of its type, and its negation doesn't fit
    // in 16 bits.
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<UINT> keys;
    } cases[] = {
        {"d-pad", {Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)}, {VK_LEFT}},
        {"A presses once",
         {Button(SDL_CONTROLLER_BUTTON_A, true), Button(SDL_CONTROLLER_BUTTON_A, false)},
         {VK_RETURN}},
        {"B closes", {Button(SDL_CONTROLLER_BUTTON_B, true)}, {VK_ESCAPE}},
        {"Back closes", {Button(SDL_CONTROLLER_BUTTON_BACK, true)}, {VK_ESCAPE}},
        {"shoulders",
         {Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true),
          Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)},
         {VK_TAB, kShiftTab}},
        {"buttons the launcher does not use",
         {Button(SDL_CONTROLLER_BUTTON_X, true), Button(SDL_CONTROLLER_BUTTON_START, true)},
         {}},
        {"left stick down, past the dead zone",
         {Axis(SDL_CONTROLLER_AXIS_LEFTY, 8000), Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000)},
         {VK_DOWN}},
        {"left stick up", {Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)}, {VK_UP}},
        {"the right stick and triggers do nothing",
         {Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)},
         {}},
        {"two pads each give their keys",
         {Button(SDL_CONTROLLER_BUTTON_A, true, 1), Button(SDL_CONTROLLER_BUTTON_A, true, 2)},
         {VK_RETURN, VK_RETURN}},
    };
    for (const auto& c : cases) {
        // A new object for each row, so that a button or stick still held at the end of one row
        // can't affect the next.
        SdlGamepads pads;
        EXPECT_EQ(Keys(pads, c.events), c.keys) << c.what;
    }
}

TEST(SdlGamepadsTest, AnUnpluggedPadStopsRepeating) {
    SdlGamepads pads;
    std::vector<GamepadKey> keys;
    // The key of the press goes into the helper's own list, so the test's keys vector is still
    // empty when Tick is called.
    Keys(pads, {Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)});
    // A held direction has a next repeat time, which is 0 or later; -1 means that nothing is
    // waiting to repeat.
    EXPECT_GE(pads.NextRepeat(), 0);
    Keys(pads, {Removed()});
    EXPECT_EQ(pads.NextRepeat(), -1);
    // Far past the press at time 0, so that a repeat left over from the removed pad would have
    // come due.
    pads.Tick(10000, &keys);
    EXPECT_TRUE(keys.empty());
    // Other events are not the pads' business.
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    // False tells the caller that the event was not used here, unlike the buttons without a key,
    // for which the result is true.
    EXPECT_FALSE(pads.Handle(quit, 0, &keys));
}

} // namespace
