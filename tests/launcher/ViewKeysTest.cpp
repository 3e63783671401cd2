// The launcher's keys: the digit keys as a choice of button while the screen
// waits, the focus keys (Tab, Shift+Tab, arrows; Enter and Space press),
// Escape as a close, and nothing at any other time; a screen reader's
// press and the tree it reads.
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

// The view's surface pixel at picture (x, y): the frame's 2-pixel border
// comes first.
DWORD PictureAt(const HeadlessBackend& desktop, int x, int y) {
    const auto& p = desktop.Presents().back();
    return p.pixels[(y + 2) * p.cx + x + 2] & 0xFFFFFF;
}

TEST_F(ViewKeysTest, TabTabEnterPressesTheSecondButtonAndAnnouncesIt) {
    Start();
    desktop.ScriptKey(300, VK_TAB);
    desktop.ScriptKey(310, VK_TAB);
    desktop.ScriptKey(320, VK_RETURN);
    Run();
    EXPECT_EQ(1, host.m_pView->m_nSelected);
    EXPECT_THAT(ButtonSounds(), ElementsAre(320, 440));
    EXPECT_EQ(1, host.m_nCloses); // the hand-off's
    ASSERT_EQ(1u, desktop.Announcements().size());
    EXPECT_EQ("Starting Install: setup", desktop.Announcements()[0].text);
    std::vector<int> focuses;
    for (const auto& f : desktop.AccessibleFocuses())
        focuses.push_back(f.nButton);
    EXPECT_THAT(focuses, ElementsAre(0, 1));
}

TEST_F(ViewKeysTest, FocusKeysMoveOnlyWhileWaitingAndShiftTabGoesBack) {
    const struct {
        std::vector<std::pair<UINT, bool>> keys; // at 300, 310, ...; (key, shift)
        int nSelected;
    } cases[] = {
        {{{VK_TAB, true}, {VK_SPACE, false}}, 1}, // Shift+Tab first: the last
        {{{VK_TAB, false}, {VK_TAB, false}, {VK_TAB, false}, {VK_RETURN, false}}, 0}, // wraps
        {{{VK_RIGHT, false}, {VK_RIGHT, false}, {VK_RETURN, false}}, 1},
        {{{VK_RIGHT, false}, {VK_RIGHT, false}, {VK_LEFT, false}, {VK_RETURN, false}}, 0},
        {{{VK_RETURN, false}}, -1}, // nothing focused yet: nothing pressed
    };
    for (const auto& c : cases) {
        Restart();
        Start();
        desktop.ScriptKey(100, VK_TAB); // the introduction: ignored
        int64_t t = 300;
        for (const auto& k : c.keys)
            desktop.ScriptKey(t += 10, k.first, k.second);
        desktop.ScriptQuit(1000);
        Run();
        EXPECT_EQ(c.nSelected, host.m_pView->m_nSelected) << c.keys.size();
    }
}

TEST_F(ViewKeysTest, TheRingShowsOnlyAfterTheFirstFocusKeyAndOnlyWhileWaiting) {
    // A run without keys: every paint is the frame alone.
    desktop.KeepPresentHistory(true);
    Start();
    desktop.ScriptQuit(500);
    Run();
    const std::vector<DWORD> untouched = desktop.Presents().back().pixels;

    Restart();
    desktop.KeepPresentHistory(true);
    Start();
    desktop.ScriptKey(400, VK_TAB);
    desktop.ScriptKey(410, VK_TAB);
    desktop.ScriptQuit(500);
    Run();
    // Before the key the screen is the same, pixel for pixel.
    std::vector<DWORD> beforeKey;
    for (const auto& p : desktop.Presents())
        if (p.time < 400)
            beforeKey = p.pixels;
    EXPECT_EQ(untouched, beforeKey);
    // Around button 2's area (20, 10)-(29, 19): white against it, black
    // outside that; its own pixels untouched.
    EXPECT_EQ(0xFFFFFFu, PictureAt(desktop, 19, 14));
    EXPECT_EQ(0xFFFFFFu, PictureAt(desktop, 30, 14));
    EXPECT_EQ(0x000000u, PictureAt(desktop, 17, 14));
    EXPECT_EQ(0x000000u, PictureAt(desktop, 25, 7));
    EXPECT_EQ(untouched[(14 + 2) * desktop.Presents().back().cx + 25 + 2] & 0xFFFFFF,
              PictureAt(desktop, 25, 14));
    EXPECT_NE(untouched, desktop.Presents().back().pixels);

    // Chosen, the screen no longer waits: the ring goes with the next frame.
    Restart();
    desktop.KeepPresentHistory(true);
    Start();
    desktop.ScriptKey(400, VK_TAB);
    desktop.ScriptKey(410, VK_TAB);
    desktop.ScriptKey(420, VK_RETURN);
    Run();
    EXPECT_NE(0xFFFFFFu, PictureAt(desktop, 19, 14));
}

TEST_F(ViewKeysTest, AScreenReaderSeesNamedButtonsAndItsPressIsAClickWhileWaiting) {
    Start();
    desktop.ScriptPress(100, 0); // the introduction: ignored
    desktop.ScriptPress(300, 1);
    Run();
    ASSERT_EQ(1u, desktop.AccessibleTrees().size());
    const AccessibleTree& tree = desktop.AccessibleTrees().begin()->second;
    ASSERT_EQ(2u, tree.buttons.size());
    EXPECT_EQ("Install: setup", tree.buttons[1].name);
    EXPECT_FALSE(tree.title.empty());
    EXPECT_EQ(1, host.m_pView->m_nSelected);
    EXPECT_THAT(ButtonSounds(), ElementsAre(300, 420));
}

} // namespace
