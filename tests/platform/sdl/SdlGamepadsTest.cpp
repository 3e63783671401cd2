// Controller events to the launcher's keys, as a table: each row is a run of
// events (no hardware: the events are made here, in the terms SDL's are
// read into) and the keys it gives; a pad unplugged while a direction is
// held stops repeating.
#include "platform/sdl/SdlGamepads.h"
#include "platform/window/WindowTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const UINT kShift = 0x10000; // a key given with Shift held, in the tables

PadEvent Down(PadControl c, int pad = 3) {
    return PadEvent{PadEvent::kButtonDown, pad, c, 0};
}
PadEvent Up(PadControl c, int pad = 3) {
    return PadEvent{PadEvent::kButtonUp, pad, c, 0};
}
PadEvent Axis(PadControl c, int value, int pad = 3) {
    return PadEvent{PadEvent::kAxis, pad, c, value};
}

std::vector<UINT> Keys(SdlGamepads& pads, const std::vector<PadEvent>& events) {
    std::vector<GamepadKey> keys;
    for (const PadEvent& e : events)
        pads.Apply(e, 0, &keys);
    std::vector<UINT> out;
    for (const GamepadKey& k : keys)
        out.push_back(k.bShift ? (kShift | k.key) : k.key);
    return out;
}

TEST(SdlGamepadsTest, ControllerEventsGiveTheLaunchersKeys) {
    const struct {
        const char* what;
        std::vector<PadEvent> events;
        std::vector<UINT> keys;
    } cases[] = {
        {"d-pad", {Down(PadControl::kLeft)}, {VK_LEFT}},
        {"A presses once", {Down(PadControl::kA), Up(PadControl::kA)}, {VK_RETURN}},
        {"B closes", {Down(PadControl::kB)}, {VK_ESCAPE}},
        {"Back closes", {Down(PadControl::kBack)}, {VK_ESCAPE}},
        {"shoulders",
         {Down(PadControl::kRightShoulder), Down(PadControl::kLeftShoulder)},
         {VK_TAB, kShift | VK_TAB}},
        {"buttons the launcher does not use", {Down(PadControl::kOther)}, {}},
        {"left stick down, past the dead zone",
         {Axis(PadControl::kLeftY, 8000), Axis(PadControl::kLeftY, 30000)},
         {VK_DOWN}},
        {"left stick up", {Axis(PadControl::kLeftY, -32768)}, {VK_UP}},
        {"other axes do nothing", {Axis(PadControl::kOther, 32767)}, {}},
        {"two pads each give their keys",
         {Down(PadControl::kA, 1), Down(PadControl::kA, 2)},
         {VK_RETURN, VK_RETURN}},
    };
    for (const auto& c : cases) {
        SdlGamepads pads;
        EXPECT_EQ(Keys(pads, c.events), c.keys) << c.what;
    }
}

TEST(SdlGamepadsTest, AnUnpluggedPadStopsRepeating) {
    SdlGamepads pads;
    Keys(pads, {Down(PadControl::kRight)});
    EXPECT_GE(pads.NextRepeat(), 0);
    Keys(pads, {PadEvent{PadEvent::kRemoved, 3, PadControl::kOther, 0}});
    EXPECT_EQ(pads.NextRepeat(), -1);
    std::vector<GamepadKey> keys;
    pads.Tick(10000, &keys);
    EXPECT_TRUE(keys.empty());
}

} // namespace
