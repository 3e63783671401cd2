// The demo's pictures: a sunrise over the sea on which the title builds up
// letter by letter and three buttons slide in (the introduction), and for
// each button a press with a pulsing glow (its animation). All frames share
// one 256-colour palette; everything is drawn, nothing is loaded.
#pragma once

#include "demo/Canvas.h"

#include <string>
#include <vector>

namespace demo {

const int kWidth = 640;
const int kHeight = 480;
const int kIntroFrames = 16;
const int kButtonFrames = 8;

struct DemoButton {
    int x0, y0, x1, y1;
    const char* label;
};

const std::vector<DemoButton>& Buttons();
std::vector<Rgb> Palette();

// Introduction frame i, 0 <= i < kIntroFrames.
void DrawIntro(Canvas& canvas, int i);
// Frame j of button k's animation, 0 <= j < kButtonFrames.
void DrawButtonFrame(Canvas& canvas, int k, int j);

} // namespace demo
