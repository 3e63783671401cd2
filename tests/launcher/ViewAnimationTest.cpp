// The view's state table, timing and sound rule on the virtual clock.
#include "tests/launcher/ViewHarness.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TestButton Button(RECT rc1, RECT rc2, const char* program = "INSTALL\\SETUP.EXE") {
    return TestButton{rc1, rc2, program};
}

class ViewAnimationTest : public TwoButtonViewTest {};

TEST_F(ViewAnimationTest, AWholeRunFollowsTheTimingTable) {
    Start();
    Click(300, 25, 15); // button 1, while Waiting
    Run();
    // Slot 0 for the button period, intro slots for the intro period, the
    // button's slots 3 + 1 * 4 = 7 to 10 for the button period each; the
    // hand-off one button period after slot 10.
    EXPECT_THAT(Timeline(), ElementsAre(Shown(0, 0), Shown(60, 1), Shown(140, 2), Shown(300, 7),
                                        Shown(360, 8), Shown(420, 9), Shown(480, 10)));
    EXPECT_THAT(IntroSounds(), ElementsAre(60, 140));
    EXPECT_THAT(ButtonSounds(), ElementsAre(300, 420)); // the click, then every second advance
    EXPECT_EQ(1, host.m_nCloses);
    EXPECT_EQ(540, desktop.Now());
    EXPECT_EQ(1, host.m_pView->m_nSelected);
    EXPECT_EQ(10, host.m_pView->m_nFrame);
}

TEST_F(ViewAnimationTest, WaitingKillsTheTimerAndClicksOutsideEveryAreaChangeNothing) {
    Start();
    Click(500, 15, 5); // between the buttons
    desktop.ScriptClose(1000);
    Run();
    EXPECT_THAT(Timeline(), ElementsAre(Shown(0, 0), Shown(60, 1), Shown(140, 2)));
    // The tick at 220 only kills the timer; nothing is armed afterwards.
    const auto& timers = desktop.Timers();
    ASSERT_FALSE(timers.empty());
    EXPECT_EQ(220, timers.back().time);
    EXPECT_EQ(TimerNote::kKilled, timers.back().note.kind);
    EXPECT_EQ(-1, host.m_pView->m_nSelected);
    EXPECT_EQ(2, host.m_pView->m_nFrame);
    EXPECT_TRUE(desktop.Processes().empty());
}

TEST_F(ViewAnimationTest, ClicksDuringTheIntroductionAndTheAnimationAreIgnored) {
    Start();
    Click(30, 5, 5);    // introduction (slot 0), on button 0: ignored
    Click(100, 5, 5);   // introduction (slot 1): ignored
    Click(200, 5, 5);   // Waiting since 140: accepted
    Click(230, 25, 15); // button 0's animation, on button 1: ignored
    Run();
    EXPECT_THAT(Timeline(), ElementsAre(Shown(0, 0), Shown(60, 1), Shown(140, 2), Shown(200, 3),
                                        Shown(260, 4), Shown(320, 5), Shown(380, 6)));
    EXPECT_EQ(0, host.m_pView->m_nSelected);
    EXPECT_EQ(440, desktop.Now());
}

TEST_F(ViewAnimationTest, UncoveringRepaintsTheCurrentFrameWithoutAdvancing) {
    Start();
    desktop.ScriptExpose(100);
    desktop.ScriptClose(120);
    Run();
    const auto& presents = desktop.Presents();
    ASSERT_FALSE(presents.empty());
    EXPECT_EQ(100, presents.back().time);
    EXPECT_EQ(1, SlotOfColour(presents.back().pixels[2 * presents.back().cx + 2]));
    EXPECT_THAT(Timeline(), ElementsAre(Shown(0, 0), Shown(60, 1)));
    EXPECT_THAT(IntroSounds(), ElementsAre(60));
}

TEST_F(ViewAnimationTest, HitTestingIncludesEveryEdgeAndPrefersTheLowerButton) {
    // Button 0: 10..20 square, never its second area; button 1 overlaps it
    // and has a second area at the top-left pixel only.
    config.buttons = {Button({10, 10, 20, 20}, kNowhere), Button({15, 15, 30, 25}, {0, 0, 0, 0})};
    const struct {
        int x, y;
        int nSelected;
    } cases[] = {
        {10, 10, 0},  {20, 20, 0},  // both corners of button 0, inside button 1 too
        {21, 20, 1},  {30, 25, 1},  // past button 0; button 1's far corner
        {31, 25, -1}, {30, 26, -1}, // one pixel beyond button 1
        {0, 0, 1},    {1, 0, -1},   // button 1's second area, and next to it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Restart();
        Start();
        Click(300, c.x, c.y);
        desktop.ScriptClose(310);
        Run();
        EXPECT_EQ(c.nSelected, host.m_pView->m_nSelected);
        EXPECT_EQ(c.nSelected < 0 ? 2 : 3 + c.nSelected * 4, host.m_pView->m_nFrame);
    }
}

TEST_F(ViewAnimationTest, WithOneIntroductionFrameClicksCountAtOnce) {
    config.nIntroFrames = 1;
    Start();
    Click(10, 5, 5); // before the first tick, which the click's timer replaces
    Run();
    EXPECT_THAT(Timeline(),
                ElementsAre(Shown(0, 0), Shown(10, 1), Shown(70, 2), Shown(130, 3), Shown(190, 4)));
    EXPECT_THAT(IntroSounds(), IsEmpty());
    EXPECT_EQ(250, desktop.Now());
    EXPECT_EQ(1, host.m_nCloses);
}

TEST_F(ViewAnimationTest, TenFramesPlayTheButtonSoundFiveTimes) {
    config.nButtonFrames = 10;
    Start();
    Click(300, 5, 5);
    Run();
    // Offsets 0, 2, 4, 6 and 8 of the animation; the hand-off after offset 9.
    EXPECT_THAT(ButtonSounds(), ElementsAre(300, 420, 540, 660, 780));
    EXPECT_EQ(300 + 10 * 60, desktop.Now());
    EXPECT_EQ(12, host.m_pView->m_nFrame);
}

TEST_F(ViewAnimationTest, OneFramePlaysOnlyTheClickSoundAndHandsOffAfterOnePeriod) {
    config.nButtonFrames = 1;
    Start();
    Click(300, 25, 15);
    Run();
    EXPECT_THAT(ButtonSounds(), ElementsAre(300));
    EXPECT_EQ(360, desktop.Now());
    EXPECT_EQ(1, host.m_nCloses);
    EXPECT_EQ(4, host.m_pView->m_nFrame); // I + 1 * F
}

TEST_F(ViewAnimationTest, EveryScreenBeginsTheSoundAlternationSilent) {
    // F = 2: one advance, which only clears the flag. A second screen in the
    // same process begins as a freshly started launcher: its advance is
    // silent too.
    config.nButtonFrames = 2;
    Start();
    Click(300, 5, 5);
    Run();
    EXPECT_THAT(ButtonSounds(), ElementsAre(300));
    EXPECT_FALSE(host.m_pView->m_bMuteNext);

    Restart();
    Start();
    Click(300, 5, 5);
    Run();
    EXPECT_THAT(ButtonSounds(), ElementsAre(300));
}

} // namespace
