// Creation, dispatch and destruction of windows; timers; message order.
#include "tests/platform/window/HeadlessTest.h"
#include "tests/platform/window/TestWindows.h"

#include "platform/window/FrameWnd.h"

#include <functional>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class WindowTest : public HeadlessTest {
protected:
    // Windows hold a reference to this log. As a fixture member it outlives those declared in a
    // test body.
    MessageLog log;
};

TEST_F(WindowTest, CreationAndDestructionSendTheirMessagesInOrder) {
    LogWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(10, 20, 200, 100));
    LogWnd child(log, "child");
    // The parent and the id 5 come from the last two arguments; the two checks that follow look up
    // the link from either side.
    ASSERT_TRUE(child.Create(NULL, NULL, WS_VISIBLE, CRect(0, 0, 50, 50), &top, 5));
    EXPECT_EQ(&child, top.GetDlgItem(5));
    EXPECT_EQ(&top, child.GetParent());

    // Only the top window is destroyed by hand, and the child goes with it. The log has no
    // WM_PAINT because the queue is never pumped here, and the virtual time stays at 0.
    top.DestroyWindow();
    // WM_DESTROY from the top down, WM_NCDESTROY from the bottom up.
    EXPECT_THAT(log, ElementsAre("top:WM_GETMINMAXINFO@0", "top:WM_CREATE@0", "child:WM_CREATE@0",
                                 "top:WM_DESTROY@0", "child:WM_DESTROY@0", "child:WM_NCDESTROY@0",
                                 "top:WM_NCDESTROY@0"));
    EXPECT_EQ(nullptr, top.m_hWnd);
    // The child's handle is cleared too, so its object, which is still in scope, doesn't hold on
    // to a window that is gone.
    EXPECT_EQ(nullptr, child.m_hWnd);
    // The desktop keeps its record of a destroyed window, which is why it can still be asked.
    EXPECT_TRUE(desktop.FirstWindow()->bDestroyed);
}

TEST_F(WindowTest, FailedCreationDestroysTheWindowAndLetsTheObjectDeleteItself) {
    const LogWnd::Failure failures[] = {LogWnd::kReturnMinusOne, LogWnd::kThrowFile,
                                        LogWnd::kThrowOther};
    for (LogWnd::Failure failure : failures) {
        SCOPED_TRACE(failure);
        log.clear();
        LogWnd top(log, "top");
        ASSERT_TRUE(top.CreateTop(0, 0, 100, 100));
        // Kept outside the child and set by its destructor, because the child itself can't be
        // asked once it has been deleted.
        bool bDeleted = false;
        // Made with new because PostNcDestroy runs delete on it. After the failed Create the
        // pointer is no longer valid, and the test doesn't use it again.
        LogWnd* child = new LogWnd(log, "child");
        child->m_failure = failure;
        child->m_bDeleteSelf = true;
        child->m_pDeleted = &bDeleted;
        EXPECT_FALSE(child->Create(NULL, NULL, WS_VISIBLE, CRect(0, 0, 10, 10), &top, 1));
        EXPECT_TRUE(bDeleted);
        EXPECT_EQ(nullptr, top.GetDlgItem(1));
        EXPECT_TRUE(IsWindow(top.m_hWnd)); // the parent lives on
        EXPECT_EQ(0u, desktop.MessageBoxes().size()) << "a failed creation shows nothing";
        // The failed window still gets its last message, which comes before PostNcDestroy deletes
        // the object. The parent is alive at this point, so nothing of its own destruction follows
        // in the log.
        EXPECT_EQ("child:WM_NCDESTROY@0", log.back());
    }
}

TEST_F(WindowTest, FailedTopLevelCreationLeavesNoWindow) {
    LogWnd top(log, "top");
    // This window is a local object, so m_bDeleteSelf stays false; deleting it in PostNcDestroy
    // would be an error.
    top.m_failure = LogWnd::kReturnMinusOne;
    EXPECT_FALSE(top.CreateTop(0, 0, 100, 100));
    EXPECT_EQ(nullptr, top.m_hWnd);
    // A record exists although creation failed: the desktop's window is made before OnCreate gives
    // its result, and has to be destroyed again.
    ASSERT_NE(nullptr, desktop.FirstWindow());
    EXPECT_TRUE(desktop.FirstWindow()->bDestroyed);
}

TEST_F(WindowTest, RuntimeClassesCreateByNameAndKnowTheirBases) {
    CRuntimeClass* pClass = CRuntimeClass::FromName("CFrameWnd");
    // Compares pointers: looking up the name gives the same class object as the macro.
    ASSERT_EQ(RUNTIME_CLASS(CFrameWnd), pClass);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(RUNTIME_CLASS(CWnd)->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd)));
    // The new object belongs to the caller, hence the delete below, which goes through the CObject
    // pointer.
    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(nullptr, pObject);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    delete pObject;
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CView)->CreateObject()); // abstract
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CNoSuchClass"));
}

TEST_F(WindowTest, SendMessageRunsTheHandlerBeforeItReturns) {
    LogWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100));
    // Drops the messages of the creation, so that the whole log can be compared.
    log.clear();
    // No queue is pumped, so the entry can only have been written during this call.
    top.SendMessage(WM_TIMER, 9);
    EXPECT_THAT(log, ElementsAre("top:WM_TIMER 9@0"));
}

// A window that runs a small script of its own on each tick.
class TickWnd : public LogWnd {
public:
    using LogWnd::LogWnd;
    // May be left empty. OnTimer tests it first, since calling an empty std::function throws.
    std::function<void(TickWnd&, UINT)> onTick;

protected:
    void OnTimer(UINT nIDEvent) override {
        // Logged before the script runs, so a script that destroys the window leaves WM_TIMER
        // ahead of WM_DESTROY in the log.
        LogWnd::OnTimer(nIDEvent);
        if (onTick)
            onTick(*this, nIDEvent);
    }
    void OnLButtonDown(UINT nFlags, CPoint point) override {
        LogWnd::OnLButtonDown(nFlags, point);
        // Asks for a repaint twice on purpose, so that a test can see whether the requests are
        // merged.
        Invalidate();
        Invalidate(FALSE);
    }
};

// Keeps the entries that contain the text anywhere, in their order, so a test can look at one kind
// of message and ignore the rest.
std::vector<std::string> Only(const MessageLog& log, const std::string& what) {
    std::vector<std::string> out;
    for (const std::string& s : log)
        if (s.find(what) != std::string::npos)
            out.push_back(s);
    return out;
}

TEST_F(WindowTest, TimersRepeatUntilKilledAndTheSameIdReplaces) {
    TickWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100));
    EXPECT_EQ(1u, top.SetTimer(1, 100, NULL));
    int ticks = 0;
    top.onTick = [&](TickWnd& w, UINT) {
        ++ticks;
        // The ticks come at 100 and 200. Replacing the timer during the second one restarts the
        // count from there, giving 230 and 260, where the old period would have given 300.
        if (ticks == 2)
            w.SetTimer(1, 30, NULL); // replaces: next tick 30 ms from now
        if (ticks == 4) {
            EXPECT_TRUE(w.KillTimer(1));
        }
    };
    // With the timer killed at 260 nothing else would end the loop. The close at 1000 does, and
    // leaves time for a tick that should not come to show up in the log.
    desktop.ScriptClose(1000);
    top.RunModalLoop();
    EXPECT_THAT(Only(log, "WM_TIMER"), ElementsAre("top:WM_TIMER 1@100", "top:WM_TIMER 1@200",
                                                   "top:WM_TIMER 1@230", "top:WM_TIMER 1@260"));
    EXPECT_FALSE(top.KillTimer(1));
    EXPECT_EQ(0u, top.SetTimer(2, 10, NULL)) << "the window is gone";
}

TEST_F(WindowTest, InputComesBeforePaintAndPaintBeforeTimers) {
    TickWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100, WS_CAPTION | WS_VISIBLE));
    top.SetTimer(4, 100, NULL);
    // Destroying the window ends the modal loop, so one tick is enough and no close has to be
    // scripted.
    top.onTick = [](TickWnd& w, UINT) { w.DestroyWindow(); };
    desktop.ScriptClick(100, 10, 10); // due with the timer
    top.RunModalLoop();
    // The first paint comes at once; the click's two invalidations make one
    // paint, which goes before the timer due at the same time.
    EXPECT_THAT(log,
                ElementsAre("top:WM_GETMINMAXINFO@0", "top:WM_CREATE@0", "top:WM_PAINT@0",
                            "top:WM_LBUTTONDOWN 10,10@100", "top:WM_PAINT@100",
                            "top:WM_TIMER 4@100", "top:WM_DESTROY@100", "top:WM_NCDESTROY@100"));
}

TEST_F(WindowTest, TimerPeriodsBelowTenMillisecondsAreRaised) {
    TickWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(0, 0, 100, 100));
    // Asks for a period of 0, which is raised to 10: the only tick comes at time 10.
    top.SetTimer(3, 0, NULL);
    top.onTick = [](TickWnd& w, UINT) { w.DestroyWindow(); };
    top.RunModalLoop();
    EXPECT_THAT(Only(log, "WM_TIMER"), ElementsAre("top:WM_TIMER 3@10"));
    // Guards the call of front() below, which is undefined on an empty container.
    ASSERT_FALSE(desktop.Timers().empty());
    // The desktop is given the raised period as well, not the 0 that was asked for.
    EXPECT_EQ(10u, desktop.Timers().front().note.period);
}

} // namespace
