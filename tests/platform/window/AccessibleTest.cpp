// The window layer's side of screen readers and of the modifier keys: a
// child's tree reaches the desktop in its enlarged client pixels, follows a
// move, goes with its publisher; presses come through the queue like clicks;
// GetKeyState answers for the key message being handled.
#include "tests/platform/window/HeadlessTest.h"

#include "platform/window/Accessible.h"
#include "platform/window/Wnd.h"

#include <gmock/gmock.h>

#include <vector>

using ::testing::ElementsAre;

namespace {

class KeyWnd : public CWnd {
public:
    std::vector<std::pair<UINT, bool>> keys; // key, Shift held

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        keys.push_back({nChar, GetKeyState(VK_SHIFT) < 0});
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
};

class AccessibleTest : public HeadlessTest {
protected:
    void Pump() {
        MSG msg;
        while (WindowManager::Get().Peek(&msg, true))
            WindowManager::Get().Dispatch(msg);
    }
    // A 40 x 30 surface shown at scale 2, a child at (10, 5) within it.
    void Create() {
        top.SetWindowScale(WindowScale{2, 0, 0});
        ASSERT_TRUE(top.CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, NULL, 0));
        ASSERT_TRUE(child.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(10, 5, 30, 25), &top, 1));
        Pump();
    }
    void Publish() {
        AfxPublishAccessible(&child, "Disc",
                             {{"Setup", RECT{0, 0, 4, 3}}, {"Manual", RECT{15, 15, 40, 40}}},
                             [this](int k) { presses.push_back(k); });
    }
    const AccessibleTree& Tree() { return desktop.AccessibleTrees().begin()->second; }
    void TearDown() override {
        if (child.m_hWnd != NULL)
            child.CWnd::DestroyWindow();
        if (top.m_hWnd != NULL)
            top.CWnd::DestroyWindow();
        HeadlessTest::TearDown();
    }
    KeyWnd top;
    KeyWnd child;
    std::vector<int> presses;
};

void ExpectBounds(const AccessibleButton& b, LONG l, LONG t, LONG r, LONG bottom) {
    EXPECT_EQ(b.rcBounds.left, l) << b.name;
    EXPECT_EQ(b.rcBounds.top, t) << b.name;
    EXPECT_EQ(b.rcBounds.right, r) << b.name;
    EXPECT_EQ(b.rcBounds.bottom, bottom) << b.name;
}

TEST_F(AccessibleTest, ItemsReachTheDesktopInItsEnlargedPixelsCutToTheClientArea) {
    Create();
    Publish();
    ASSERT_EQ(desktop.AccessibleTrees().size(), 1u);
    EXPECT_EQ(Tree().title, "Disc");
    ASSERT_EQ(Tree().buttons.size(), 2u);
    EXPECT_EQ(Tree().buttons[0].name, "Setup");
    // (10 + 0, 5 + 0) .. (10 + 4, 5 + 3) inclusive, times 2.
    ExpectBounds(Tree().buttons[0], 20, 10, 30, 18);
    // Reaches past the child's 20 x 20 client area: cut at its edge.
    ExpectBounds(Tree().buttons[1], 50, 40, 60, 50);

    child.SetWindowPos(NULL, 0, 0, 20, 20, SWP_NOZORDER);
    ExpectBounds(Tree().buttons[0], 0, 0, 10, 8);
}

TEST_F(AccessibleTest, PressesComeThroughTheQueueWhileTheWindowTakesInput) {
    Create();
    Publish();
    desktop.ScriptPress(0, 1);
    desktop.ScriptPress(0, 2);    // no such item
    EXPECT_TRUE(presses.empty()); // nothing runs inside the desktop's wait
    Pump();
    EXPECT_THAT(presses, ElementsAre(1));

    top.EnableWindow(FALSE);
    desktop.ScriptPress(0, 0);
    Pump();
    EXPECT_THAT(presses, ElementsAre(1));
}

TEST_F(AccessibleTest, TheTreeGoesWithItsPublisherAndFocusAndAnnouncementsPassThrough) {
    Create();
    Publish();
    AfxSetAccessibleFocus(&child, 1);
    AfxAnnounce(&child, "Starting Setup");
    ASSERT_EQ(desktop.AccessibleFocuses().size(), 1u);
    EXPECT_EQ(desktop.AccessibleFocuses()[0].nButton, 1);
    ASSERT_EQ(desktop.Announcements().size(), 1u);
    EXPECT_EQ(desktop.Announcements()[0].text, "Starting Setup");

    child.DestroyWindow();
    EXPECT_TRUE(Tree().buttons.empty());
    EXPECT_TRUE(Tree().title.empty());
    desktop.ScriptPress(0, 0);
    Pump();
    EXPECT_TRUE(presses.empty());
}

TEST_F(AccessibleTest, ShiftIsThatOfTheKeyBeingHandled) {
    Create();
    desktop.ScriptKey(0, VK_TAB, true);
    desktop.ScriptKey(0, VK_TAB);
    desktop.ScriptKey(0, VK_DOWN, true);
    Pump();
    EXPECT_THAT(top.keys,
                ElementsAre(std::make_pair(UINT(VK_TAB), true), std::make_pair(UINT(VK_TAB), false),
                            std::make_pair(UINT(VK_DOWN), true)));
}

} // namespace
