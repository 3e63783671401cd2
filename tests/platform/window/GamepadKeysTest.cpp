// A controller's states to the launcher's keys, as a table of steps: each
// step feeds a state (or only lets time pass) and lists the keys it gives.
#include "platform/window/GamepadKeys.h"

#include "platform/window/WindowTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a state from letters: u, d, l, r for the d-pad, A and B, K for Back, [ and ] for the
// shoulders. Letters combine, so "dA" holds down and A together; "" holds nothing, and other
// characters are ignored.
GamepadState Pad(const char* buttons, int x = 0, int y = 0) {
    GamepadState s;
    for (const char* p = buttons; *p; ++p) {
        switch (*p) {
        case 'u':
            s.bUp = true;
            break;
        case 'd':
            s.bDown = true;
            break;
        case 'l':
            s.bLeft = true;
            break;
        case 'r':
            s.bRight = true;
            break;
        case 'A':
            s.bA = true;
            break;
        case 'B':
            s.bB = true;
            break;
        case 'K':
            s.bBack = true;
            break;
        case '[':
            s.bLeftShoulder = true;
            break;
        case ']':
            s.bRightShoulder = true;
            break;
        }
    }
    s.stickX = x;
    s.stickY = y;
    return s;
}

// Keys as short names: "U" "D" "L" "R" "Enter" "Esc" "Tab" "S-Tab".
std::string Names(const std::vector<GamepadKey>& keys) {
    std::string out;
    for (const GamepadKey& k : keys) {
        if (!out.empty())
            out += ' ';
        // Shift goes in front of the name, so VK_TAB with bShift reads "S-Tab".
        if (k.bShift)
            out += "S-";
        switch (k.key) {
        case VK_UP:
            out += "U";
            break;
        case VK_DOWN:
            out += "D";
            break;
        case VK_LEFT:
            out += "L";
            break;
        case VK_RIGHT:
            out += "R";
            break;
        case VK_RETURN:
            out += "Enter";
            break;
        case VK_ESCAPE:
            out += "Esc";
            break;
        case VK_TAB:
            out += "Tab";
            break;
        default:
            // An unexpected key still shows up in the text, so the comparison fails instead of
            // missing it.
            out += "?";
            break;
        }
    }
    return out;
}

// One row of a scenario. The state is used only when bTick is false, and keys is the exact text
// Names must give, "" for no key.
struct Step {
    int64_t time;
    bool bTick; // only time passes
    GamepadState state;
    const char* keys;
};

Step At(int64_t t, GamepadState s, const char* keys) {
    return Step{t, false, s, keys};
}
Step Tick(int64_t t, const char* keys) {
    return Step{t, true, GamepadState(), keys};
}

// Steps run in order on one GamepadKeys, so each depends on what earlier ones left held.
struct Scenario {
    const char* what;
    std::vector<Step> steps;
};

// In the held d-pad case the press at 0 gives D, the first repeat is due at 400 and the next 150
// later, at 550. After a late tick the delay counts from that tick: 5000 gives one R, 5100 none,
// 5150 the next. Holding A across two updates gives Enter once; it must be seen up before it
// counts again.
TEST(GamepadKeysTest, StatesGiveTheExpectedKeys) {
    // The smallest deflection that counts as a press: one less gives no key. Once pressed, the
    // stick has to fall below kStickRelease before the same direction gives a new key.
    const int kHalf = kStickPress;
    const Scenario scenarios[] = {
        {"buttons give their key once, when they go down",
         {At(0, Pad("A"), "Enter"), At(10, Pad("A"), ""), At(20, Pad(""), ""),
          At(30, Pad("A"), "Enter"), At(40, Pad("B"), "Esc"), At(50, Pad("K"), "Esc"),
          At(60, Pad(""), ""), At(70, Pad("K"), "Esc")}},
        {"shoulders move through the order", {At(0, Pad("]"), "Tab"), At(10, Pad("["), "S-Tab")}},
        {"d-pad, then held: repeats after the first delay, then faster",
         {At(0, Pad("d"), "D"), Tick(399, ""), Tick(400, "D"), Tick(549, ""), Tick(550, "D"),
          At(600, Pad(""), ""), Tick(2000, "")}},
        {"late ticks give one repeat, not a backlog",
         {At(0, Pad("r"), "R"), Tick(5000, "R"), Tick(5100, ""), Tick(5150, "R")}},
        {"a new direction comes at once",
         {At(0, Pad("u"), "U"), At(100, Pad("l"), "L"), At(150, Pad("l"), "")}},
        {"stick: dead zone, press mark, hysteresis",
         {At(0, Pad("", kHalf - 1, 0), ""), At(10, Pad("", kHalf, 0), "R"),
          At(20, Pad("", kStickRelease, 0), ""), At(30, Pad("", kStickRelease - 1, 0), ""),
          At(40, Pad("", kHalf, 0), "R")}},
        {"stick: up is negative, the stronger axis wins",
         {At(0, Pad("", 0, -32768), "U"), At(10, Pad("", 0, 0), ""),
          At(20, Pad("", 20000, 30000), "D"), At(30, Pad("", -32768, 20000), "L")}},
        {"d-pad over stick", {At(0, Pad("u", 32767, 0), "U"), At(10, Pad("", 32767, 0), "R")}},
        {"a direction and a button together", {At(0, Pad("dA"), "D Enter")}},
    };
    for (const Scenario& s : scenarios) {
        // A new object for each scenario, so nothing held or due to repeat carries over from the
        // one before.
        GamepadKeys pad;
        for (const Step& step : s.steps) {
            // Emptied for each step, so the check sees only the keys this step gave.
            std::vector<GamepadKey> keys;
            if (step.bTick)
                pad.Tick(step.time, &keys);
            else
                pad.Update(step.state, step.time, &keys);
            EXPECT_EQ(Names(keys), step.keys) << s.what << " at " << step.time;
        }
    }
}

// The due time is absolute, not a delay. With the 400 and 150 that the table above expects, a
// press at 100 is due at 500, and the tick at 500 moves that to 650.
TEST(GamepadKeysTest, NextRepeatIsKnownOnlyWhileADirectionIsHeld) {
    GamepadKeys pad;
    std::vector<GamepadKey> keys;
    EXPECT_EQ(pad.NextRepeat(), -1);
    pad.Update(Pad("l"), 100, &keys);
    EXPECT_EQ(pad.NextRepeat(), 100 + kFirstRepeatMs);
    pad.Tick(100 + kFirstRepeatMs, &keys);
    EXPECT_EQ(pad.NextRepeat(), 100 + kFirstRepeatMs + kRepeatMs);
    // Let go before the next repeat is due, which must cancel it.
    pad.Update(Pad(""), 600, &keys);
    EXPECT_EQ(pad.NextRepeat(), -1);
}

} // namespace
