// The launcher's keys: the digit keys as a choice of button while the screen
// waits, Escape as a close, and nothing at any other time.
#include "tests/launcher/ViewHarness.h"

#include "launcher/LaunchKeys.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

TEST(LaunchKeys, DigitsOfBothRowsChooseButtonsOneToTenAndNothingElseDoes) {
    const struct {
        UINT key;
        int button;
    } cases[] = {
        {'1', 0},
        {'9', 8},
        {'0', 9},
        {VK_NUMPAD0 + 1, 0},
        {VK_NUMPAD0 + 9, 8},
        {VK_NUMPAD0, 9},
        {VK_ESCAPE, -1},
        {'A', -1},
        {'0' - 1, -1},
        {'9' + 1, -1},
        {VK_NUMPAD9 + 1, -1},
        {0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.button, ButtonForKey(c.key)) << c.key;
}

class ViewKeysTest : public TwoButtonViewTest {};

TEST_F(ViewKeysTest, ADigitWhileWaitingPlaysItsButtonAsAClickWould) {
    for (UINT key : {UINT('2'), UINT(VK_NUMPAD0 + 2)}) {
        Start();
        desktop.ScriptKey(300, key);
        Run();
        EXPECT_THAT(Timeline(), ElementsAre(Shown(0, 0), Shown(60, 1), Shown(140, 2), Shown(300, 7),
                                            Shown(360, 8), Shown(420, 9), Shown(480, 10)))
            << key;
        EXPECT_THAT(ButtonSounds(), ElementsAre(300, 420)) << key;
        EXPECT_EQ(1, host.m_pView->m_nSelected) << key;
        EXPECT_EQ(1, host.m_nCloses) << key; // the hand-off's
        Restart();
    }
}

TEST_F(ViewKeysTest, KeysDuringTheIntroductionTheAnimationOrBeyondTheButtonsChangeNothing) {
    Start();
    desktop.ScriptKey(100, '1');       // introduction
    desktop.ScriptKey(100, VK_ESCAPE); // introduction: not a close
    desktop.ScriptKey(250, '3');       // only two buttons
    desktop.ScriptKey(250, '0');
    desktop.ScriptKey(260, 'A');
    desktop.ScriptKey(300, '1');       // chooses button 1
    desktop.ScriptKey(330, '2');       // animation: ignored
    desktop.ScriptKey(330, VK_ESCAPE); // animation: not a close
    Run();
    EXPECT_THAT(Timeline(), ElementsAre(Shown(0, 0), Shown(60, 1), Shown(140, 2), Shown(300, 3),
                                        Shown(360, 4), Shown(420, 5), Shown(480, 6)));
    EXPECT_EQ(0, host.m_pView->m_nSelected);
    EXPECT_EQ(1, host.m_nCloses); // the hand-off's
    EXPECT_EQ(540, desktop.Now());
}

TEST_F(ViewKeysTest, EscapeWhileWaitingClosesTheScreenAndStartsNothing) {
    Start();
    desktop.ScriptKey(500, VK_ESCAPE);
    Run();
    EXPECT_EQ(1, host.m_nCloses);
    EXPECT_EQ(500, desktop.Now());
    EXPECT_EQ(-1, host.m_pView->m_nSelected);
    EXPECT_TRUE(desktop.Processes().empty());
    EXPECT_EQ(0, desktop.AutoCloses());
}

} // namespace
