// Painting through the paint context, the view's sunken edge, and clicks in
// the view's coordinates.
#include "tests/platform/window/HeadlessTest.h"
#include "tests/platform/window/TestWindows.h"

namespace {

// A view that fills its client area with one colour on each paint.
class ColourView : public CView {
    DECLARE_DYNCREATE(ColourView)
public:
    static DWORD s_colour;
    static bool s_bFail;
    static bool s_bDrawNothing;
    static int s_nDraws;
    static bool s_bDeleted;
    static std::vector<CPoint> s_clicks;

    ~ColourView() override { s_bDeleted = true; }
    void OnDraw(CDC* pDC) override {
        ++s_nDraws;
        if (s_bDrawNothing)
            return;
        RECT rc;
        GetClientRect(&rc);
        FillThroughSection(pDC, rc.right, rc.bottom, s_colour);
    }

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override {
        if (s_bFail)
            return -1;
        return CView::OnCreate(lpcs);
    }
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override {
        s_clicks.push_back(point);
        CView::OnLButtonDown(nFlags, point);
    }
};
IMPLEMENT_DYNCREATE(ColourView, CView)
DWORD ColourView::s_colour = 0;
bool ColourView::s_bFail = false;
bool ColourView::s_bDrawNothing = false;
int ColourView::s_nDraws = 0;
bool ColourView::s_bDeleted = false;
std::vector<CPoint> ColourView::s_clicks;

// A frame on the stack that, like the launcher's, keeps going without its
// view.
class PaneFrame : public CFrameWnd {
protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) override {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(ColourView);
        context.m_pCurrentFrame = this;
        CWnd* pView = CreateView(&context, AFX_IDW_PANE_FIRST);
        SetActiveView(static_cast<CView*>(pView));
        (void)lpcs;
        return TRUE;
    }
    void PostNcDestroy() override {}
};

class PaintTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ColourView::s_colour = 0x00336699;
        ColourView::s_bFail = false;
        ColourView::s_bDrawNothing = false;
        ColourView::s_nDraws = 0;
        ColourView::s_bDeleted = false;
        ColourView::s_clicks.clear();
    }

    // A frame whose surface is 40 x 30 pixels with the default metrics
    // (borders of 3, caption of 18).
    void CreateFrame(PaneFrame& frame) {
        ASSERT_TRUE(
            frame.Create(NULL, "", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, CRect(100, 50, 146, 104)));
    }

    // Dispatches the paints that are due, then presents.
    static void Pump() {
        WindowManager& mgr = WindowManager::Get();
        MSG msg;
        while (mgr.Peek(&msg, true) && msg.message == WM_PAINT)
            mgr.Dispatch(msg);
    }

    // Runs the frame's loop until the scripted close.
    void Run(PaneFrame& frame, int64_t closeAt) {
        desktop.ScriptClose(closeAt);
        frame.RunModalLoop();
    }
};

TEST_F(PaintTest, TheViewDrawsInsideItsSunkenEdgeFillingTheFrame) {
    PaneFrame frame;
    CreateFrame(frame);
    ASSERT_NE(nullptr, frame.GetActiveView());
    RECT rc;
    frame.GetActiveView()->GetClientRect(&rc);
    EXPECT_EQ(36, rc.right);
    EXPECT_EQ(26, rc.bottom);
    EXPECT_EQ(0u, frame.GetExStyle() & WS_EX_CLIENTEDGE) << "the view's edge replaces the frame's";
    Run(frame, 100);

    const HeadlessBackend::WindowInfo* w = desktop.FirstWindow();
    ASSERT_EQ(40, w->cx);
    ASSERT_EQ(30, w->cy);
    EXPECT_EQ(100, w->placement.rcWindow.left);
    const struct {
        int x, y;
        DWORD colour;
    } probes[] = {
        {0, 0, 0x808080},   {39, 0, 0xFFFFFF}, {1, 1, 0x000000},   {38, 28, 0xDFDFDF},
        {39, 29, 0xFFFFFF}, {2, 2, 0x336699},  {37, 27, 0x336699}, {20, 15, 0x336699},
    };
    for (const auto& p : probes)
        EXPECT_EQ(p.colour, desktop.Pixel(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(PaintTest, ClicksReachTheViewInItsOwnCoordinatesAndNotOnTheEdge) {
    PaneFrame frame;
    CreateFrame(frame);
    desktop.ScriptClick(10, 2, 2);
    desktop.ScriptClick(20, 37, 27);
    desktop.ScriptClick(30, 1, 1);   // on the edge
    desktop.ScriptClick(40, 38, 20); // on the edge
    Run(frame, 100);
    ASSERT_EQ(2u, ColourView::s_clicks.size());
    EXPECT_EQ(0, ColourView::s_clicks[0].x);
    EXPECT_EQ(0, ColourView::s_clicks[0].y);
    EXPECT_EQ(35, ColourView::s_clicks[1].x);
    EXPECT_EQ(25, ColourView::s_clicks[1].y);
}

TEST_F(PaintTest, ExposeRepaintsAndInvalidationsMergeIntoOnePaint) {
    PaneFrame frame;
    CreateFrame(frame);
    CView* pView = frame.GetActiveView();
    pView->Invalidate();
    pView->Invalidate(FALSE);
    desktop.ScriptExpose(50);
    Run(frame, 100);
    EXPECT_EQ(2, ColourView::s_nDraws); // the first paint, then the expose
}

// The view paints straight into the frame's surface; whatever changes its
// place there, a later paint that draws nothing still shows its picture.
TEST_F(PaintTest, APaintThatDrawsNothingKeepsThePictureAfterTheViewChangesPlace) {
    const struct {
        const char* what;
        void (*change)(CWnd* pView);
    } cases[] = {
        {"hidden and shown again",
         [](CWnd* pView) {
             pView->ShowWindow(SW_HIDE);
             Pump();
             pView->ShowWindow(SW_SHOW);
         }},
        {"moved partly out of its parent",
         [](CWnd* pView) { pView->SetWindowPos(NULL, 10, 5, 40, 30, SWP_NOZORDER); }},
        {"given a child",
         [](CWnd* pView) {
             static CWnd child;
             child.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 4, 4), pView, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ColourView::s_bDrawNothing = false;
        PaneFrame frame;
        CreateFrame(frame);
        Pump();
        ASSERT_EQ(0x336699u, desktop.Pixel(20, 15));
        ColourView::s_bDrawNothing = true;
        c.change(frame.GetActiveView());
        Pump();
        EXPECT_EQ(0x336699u, desktop.Pixel(20, 15));
        frame.CWnd::DestroyWindow();
    }
}

TEST_F(PaintTest, AViewThatFailsIsDeletedAndTheFrameLivesOnEmpty) {
    ColourView::s_bFail = true;
    PaneFrame frame;
    CreateFrame(frame);
    EXPECT_TRUE(ColourView::s_bDeleted);
    EXPECT_EQ(nullptr, frame.GetActiveView());
    EXPECT_EQ(nullptr, frame.GetDlgItem(AFX_IDW_PANE_FIRST));
    EXPECT_TRUE(frame.IsWindowVisible());
    Run(frame, 100);
    EXPECT_EQ(0, ColourView::s_nDraws);
    // The frame keeps its own edge around an empty client area.
    EXPECT_EQ(0x808080u, desktop.Pixel(0, 0));
    EXPECT_EQ(0xFFFFFFu, desktop.Pixel(20, 15));
}

} // namespace
