// The button sound's alternation as the whole program meets it when it
// starts: the application object, its frame and view as a user runs them,
// with no fixture (not even the headless desktop's reset of the window
// layer) before it.
#include "tests/launcher/LauncherData.h"
#include "tests/platform/window/ChildProbe.h"
#include "tests/support/TestFiles.h"

#include "app/BRINO.h"
#include "platform/window/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FirstRunSound, FirstButtonAnimationSoundsOnTheClickThenEverySecondAdvance) {
    HeadlessBackend desktop;
    AfxSetBackend(&desktop);
    TempDir dir;
    TestConfig config;
    config.nIntroFrames = 2;
    config.nButtonFrames = 6;
    config.buttons = {TestButton{{0, 0, 9, 9}, {-1, -1, -1, -1}, "INSTALL\\SETUP.EXE"}};
    WriteLauncherData(dir.path(), config);
    InstallProbe(dir / "INSTALL/SETUP.EXE");
    // Introduction at 0 and 60, waiting from 140; the click at 200 shows the
    // button's frames at 200, 260, ..., 500 and hands over at 560.
    desktop.ScriptClick(200, 2 + 5, 2 + 5);
    {
        ScopedChdir inDir(dir.path());
        EXPECT_EQ(0, AfxWinMain());
    }
    EXPECT_EQ(560, desktop.Now());
    std::vector<int64_t> buttonSounds;
    for (const auto& s : desktop.Sounds())
        if (s.kind == HeadlessBackend::SoundRecord::kWave && s.path == "SOUND/PRESS.WAV")
            buttonSounds.push_back(s.time);
    // The click, then the 2nd and 4th advances: the first advance only
    // clears the flag.
    EXPECT_EQ(buttonSounds, (std::vector<int64_t>{200, 320, 440}));
    EXPECT_EQ(1u, desktop.Processes().size());
    AfxSetBackend(NULL);
}

} // namespace
