// The whole program on the headless desktop over launcher data in a
// temporary directory: two introduction frames and one button of three
// frames at 0,0 .. 9,9 whose program is INSTALL\SETUP.EXE (slot 0 at 0,
// slot 1 at 60, Waiting from 140). Tests write the data (WriteLauncherData)
// and install the probe as the program when they need them.
#pragma once

#include "tests/launcher/LauncherData.h"
#include "tests/platform/window/HeadlessTest.h"
#include "tests/support/TestFiles.h"

#include "launcher/MyView.h"

class ProgramFixture : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        config.nIntroFrames = 2;
        config.nButtonFrames = 3;
        config.buttons = {TestButton{{0, 0, 9, 9}, {-1, -1, -1, -1}, "INSTALL\\SETUP.EXE"}};
    }

    TempDir dir;
    TestConfig config;
};
