// The modal loop and the headless desktop's guarantee that a run ends.
#include "tests/platform/window/HeadlessTest.h"
#include "tests/platform/window/TestWindows.h"

#include <functional>

namespace {

class EndingWnd : public LogWnd {
public:
    using LogWnd::LogWnd;
    int m_nEndOnTick = -1; // EndModalLoop with this result on the first tick

protected:
    void OnTimer(UINT nIDEvent) override {
        LogWnd::OnTimer(nIDEvent);
        if (m_nEndOnTick >= 0)
            EndModalLoop(m_nEndOnTick);
    }
};

class ModalLoopTest : public HeadlessTest {
protected:
    MessageLog log;
};

TEST_F(ModalLoopTest, EndModalLoopReturnsItsResultAndLeavesTheWindow) {
    EndingWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100));
    top.m_nEndOnTick = 42;
    top.SetTimer(1, 50, NULL);
    EXPECT_EQ(42, top.RunModalLoop(MLF_SHOWONIDLE));
    EXPECT_TRUE(IsWindow(top.m_hWnd));
    EXPECT_EQ(0u, top.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL));
    EXPECT_EQ(50, desktop.Now());
}

TEST_F(ModalLoopTest, ShowOnIdleShowsAHiddenWindowOnceTheQueueIsEmpty) {
    EndingWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100, WS_CAPTION | WS_SYSMENU));
    EXPECT_FALSE(top.IsWindowVisible());
    EXPECT_FALSE(desktop.FirstWindow()->bVisible);
    top.m_nEndOnTick = 0;
    top.SetTimer(1, 10, NULL);
    top.RunModalLoop(MLF_SHOWONIDLE);
    EXPECT_TRUE(top.IsWindowVisible());
    EXPECT_TRUE(desktop.FirstWindow()->bVisible);
}

TEST_F(ModalLoopTest, AScriptedCloseRequestReachesOnClose) {
    LogWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100));
    desktop.ScriptClose(250);
    top.RunModalLoop();
    EXPECT_EQ("top:WM_CLOSE@250", log[log.size() - 3]);
    EXPECT_EQ(nullptr, top.m_hWnd); // the default close destroys the window
}

TEST_F(ModalLoopTest, HeadlessRunEndsWhenTheWindowIgnoresEveryClose) {
    LogWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100));
    top.m_bIgnoreClose = true;
    // Nothing scripted, nothing pending: a made-up close, then the end.
    EXPECT_EQ(-1, top.RunModalLoop());
    EXPECT_EQ(2, desktop.AutoCloses());
    EXPECT_EQ("top:WM_CLOSE@0", log.back());
    // The quit request is left for the loops outside.
    EXPECT_TRUE(WindowManager::Get().QuitPosted());
}

TEST_F(ModalLoopTest, HeadlessRunEndsAtTheTimeLimitWithATimerThatNeverStops) {
    LogWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100));
    top.SetTimer(1, 100, NULL);
    desktop.SetTimeLimit(1000);
    top.RunModalLoop();
    EXPECT_EQ(nullptr, top.m_hWnd); // closed by the made-up close request
    EXPECT_EQ(1000, desktop.Now());
    EXPECT_EQ("top:WM_TIMER 1@1000", log[log.size() - 4]);
}

} // namespace
