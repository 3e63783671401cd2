// Windows shown enlarged on dense screens: the choice of scale, the
// nearest-neighbour enlargement, the way back from client to surface
// pixels, and a whole window on the headless desktop (pixels, clicks,
// keys).
#include "tests/platform/window/HeadlessTest.h"

#include "platform/gdi/PixelScale.h"
#include "platform/window/PaintDC.h"
#include "platform/window/WindowScale.h"
#include "platform/window/Wnd.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using ::testing::ElementsAre;

namespace {

TEST(ScaleChoice, AutoIsTheDisplayFactorRoundedDownThenLoweredUntilTheWindowFits) {
    const RECT k1080 = {0, 0, 1920, 1040};
    const RECT k2160 = {0, 0, 3840, 2100};
    // The factor is first cut to a whole number, so 1.5 gives 1, and 0 and NaN also end at 1. The
    // borders are not enlarged: at 2 the window is 2 * 640 + 6 = 1286 by 2 * 480 + 24 = 984, which
    // fits 1366 in width but not 728 in height, so that row gives 1. At 4 it is 2566 by 1944 and
    // fits 3840 by 2100.
    const struct {
        const char* what;
        double factor;
        RECT work;
        int expected;
    } cases[] = {
        {"the display says nothing", 0.0, k2160, 1},
        {"ordinary density", 1.0, k1080, 1},
        {"150 %: never a blurred 1.5", 1.5, k2160, 1},
        {"200 %", 2.0, k2160, 2},
        {"200 % on a work area too small for 2", 2.0, RECT{0, 0, 1366, 728}, 1},
        {"300 %, 4K", 3.0, k2160, 3},
        {"400 % lowered to what fits 4K", 4.0, k2160, 4},
        {"above the largest scale", 20.0, RECT{0, 0, 100000, 100000}, kMaxWindowScale},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), k2160, 1},
    };
    for (const auto& c : cases) {
        // 640x480 with 3-pixel borders and an 18-pixel caption.
        EXPECT_EQ(c.expected, ChooseAutoScale(c.factor, 640, 480, 6, 24, c.work)) << c.what;
    }
    // 4 * 480 + 24 = 1944 > 1900: lowered to 3.
    EXPECT_EQ(3, ChooseAutoScale(4.0, 640, 480, 6, 24, RECT{0, 0, 3840, 1900}));
}

TEST(ScaleChoice, FullScreenTakesTheLargestScaleThatFits) {
    // No borders count here, and the tighter direction decides: 1920 / 640 allows 3 but 1080 / 480
    // only 2. On the next line the width allows 6 and the height 4.
    EXPECT_EQ(2, ChooseFullScreenScale(640, 480, RECT{0, 0, 1920, 1080}, kMaxWindowScale));
    EXPECT_EQ(4, ChooseFullScreenScale(640, 480, RECT{0, 0, 3840, 2160}, kMaxWindowScale));
    // The last argument is a ceiling: 4 would fit, but 3 is returned.
    EXPECT_EQ(3, ChooseFullScreenScale(640, 480, RECT{0, 0, 3840, 2160}, 3)); // --scale 3
    // A surface larger than the screen still gets 1, the lowest scale; it is not shrunk.
    EXPECT_EQ(1, ChooseFullScreenScale(1600, 1200, RECT{0, 0, 1024, 768}, kMaxWindowScale));
}

TEST(SurfaceGeometry, ClicksMapBackRoundingDownAndBesideTheSurfaceReachNobody) {
    SurfaceGeometry windowed;
    // With zeros for the surface size, the size follows from the client area: 1280 / 2 = 640 and
    // 960 / 2 = 480.
    windowed.Set(WindowScale{2, 0, 0}, 1280, 960);
    EXPECT_EQ(640, windowed.SurfaceWidth());
    EXPECT_EQ(480, windowed.SurfaceHeight());
    EXPECT_FALSE(windowed.IsIdentity());

    // Full screen: 640x480 at 2 on 1920x1080 lies at (320, 60).
    SurfaceGeometry full;
    // A fixed surface is centred in what is left over: 640x480 at 2 takes 1280x960, so (1920 -
    // 1280) / 2 = 320 and (1080 - 960) / 2 = 60.
    full.Set(WindowScale{2, 640, 480}, 1920, 1080);
    const RECT rc = full.ScaledRect();
    EXPECT_EQ(320, rc.left);
    EXPECT_EQ(60, rc.top);
    // Right and bottom are exclusive: 320 + 1280 = 1600 and 60 + 960 = 1020.
    EXPECT_EQ(1600, rc.right);
    EXPECT_EQ(1020, rc.bottom);

    // The rows sit on both sides of each edge. The point 1599, 1019 gives (1599 - 320) / 2 = 639
    // and (1019 - 60) / 2 = 479, the last pixel. For x = 319, (319 - 320) / 2 would truncate to 0
    // in C++, a valid column, so the left and top edges can't be judged by the divided value
    // alone.
    const struct {
        const SurfaceGeometry* g;
        int x, y;
        bool bInside;
        int sx, sy;
    } cases[] = {
        {&windowed, 0, 0, true, 0, 0},          {&windowed, 301, 201, true, 150, 100},
        {&windowed, 1279, 959, true, 639, 479}, {&windowed, 1280, 10, false, 0, 0},
        {&full, 319, 60, false, 0, 0},          {&full, 320, 59, false, 0, 0},
        {&full, 320, 60, true, 0, 0},           {&full, 1599, 1019, true, 639, 479},
        {&full, 1600, 500, false, 0, 0},        {&full, -5, -5, false, 0, 0},
    };
    for (const auto& c : cases) {
        int sx = -1, sy = -1;
        EXPECT_EQ(c.bInside, c.g->ToSurface(c.x, c.y, &sx, &sy)) << c.x << "," << c.y;
        // The surface position has a meaning only for a point inside; the zeros in the other rows
        // are not compared.
        if (c.bInside) {
            EXPECT_EQ(c.sx, sx) << c.x << "," << c.y;
            EXPECT_EQ(c.sy, sy) << c.x << "," << c.y;
        }
    }
}

TEST(PixelScale, EachPixelBecomesASquareAndNothingOutsideTheDestinationIsWritten) {
    const DWORD src[] = {1, 2, 3, 4, 5, 6}; // 3 x 2
    // Fills the buffer beforehand and differs from all six source values. A write to the two
    // columns between the width of 8 and the pitch of 10, or to the one extra element at the end,
    // therefore shows.
    const DWORD kUntouched = 0xEEEEEEEE;
    // At scale 3, placed at (-2, 1) in 8 x 9 pixels with a pitch of 10: the
    // first column of squares is cut to one pixel, the bottom row is cut.
    std::vector<DWORD> dst(10 * 9 + 1, kUntouched);
    // The enlarged picture is 9 by 6 and covers columns -2 to 6 and rows 1 to 6. Column 7 and rows
    // 0, 7 and 8 of the destination must keep their old value.
    ScalePixelsNearest(src, 3, 2, 3, 3, dst.data(), 8, 9, 10, -2, 1);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 10; ++x) {
            DWORD expected = kUntouched;
            // The way back from destination to source: x = 0 gives 2 / 3 = 0, x = 1 gives 1, x = 6
            // gives 2, and x = 7 gives 3, past the last source column. At y = 0 the division
            // truncates -1 / 3 to 0, which is why y >= 1 is tested separately.
            const int sx = (x + 2) / 3, sy = (y - 1) / 3;
            if (x < 8 && y >= 1 && y < 7 && sx < 3)
                expected = src[sy * 3 + sx];
            EXPECT_EQ(expected, dst[y * 10 + x]) << x << "," << y;
        }
    }
    EXPECT_EQ(kUntouched, dst.back());

    std::vector<DWORD> frame(6 * 4, 7);
    // The rectangle's right and bottom are exclusive, so columns 1 to 4 and rows 1 to 2 keep their
    // 7 and the rest becomes 0.
    FillOutside(frame.data(), 6, 4, 6, RECT{1, 1, 5, 3}, 0);
    EXPECT_THAT(frame, ElementsAre(0, 0, 0, 0, 0, 0, //
                                   0, 7, 7, 7, 7, 0, //
                                   0, 7, 7, 7, 7, 0, //
                                   0, 0, 0, 0, 0, 0));
}

// A top-level window that paints x * 256 + y into each surface pixel and
// logs the clicks and keys it receives.
class PatternWnd : public CWnd {
public:
    // Positions as the handler receives them, already turned into surface pixels.
    std::vector<std::pair<int, int>> clicks;
    std::vector<UINT> keys;

protected:
    void OnPaint() override {
        // Nothing is drawn through dc. It stands for the painting itself, from its construction to
        // the end of the handler, while the pixels are written directly.
        CPaintDC dc(this);
        int cx = 0, cy = 0, pitch = 0;
        // The pitch counts pixels, not bytes, since it indexes a DWORD pointer. A null result is
        // caught by the condition of the outer loop, which then writes nothing.
        DWORD* p = WindowManager::Get().PaintPixels(m_hWnd, &cx, &cy, &pitch);
        for (int y = 0; p != NULL && y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                p[y * pitch + x] = static_cast<DWORD>(x * 256 + y);
    }
    // TRUE reports the background as done. OnPaint writes each surface pixel anyway.
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override {
        clicks.push_back({point.x, point.y});
        CWnd::OnLButtonDown(nFlags, point);
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        keys.push_back(nChar);
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
};

// Input is scripted at time 0, so that a poll of the queue delivers it.
class ScaledWindowTest : public HeadlessTest {
protected:
    // Runs until the queue is empty. Passing true to Peek takes the message out of the queue; if
    // it stayed there, the loop would not end.
    void Pump() {
        MSG msg;
        while (WindowManager::Get().Peek(&msg, true))
            WindowManager::Get().Dispatch(msg);
    }
    // Undecorated, so that the client area is the whole window.
    void Create(const WindowScale& scale, int cx, int cy) {
        // The scale is set before creation, so that the window starts with it. cx and cy are
        // desktop pixels: 30 by 21 at scale 3 gives a surface of 10 by 7.
        wnd.SetWindowScale(scale);
        ASSERT_TRUE(wnd.CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, NULL, 0));
        Pump();
    }
    void TearDown() override {
        // wnd is a fixture member and would be destroyed only after TearDown, so its window is
        // closed here, before the base class ends its part. The handle is NULL if creation failed
        // or the window is already gone.
        if (wnd.m_hWnd != NULL)
            wnd.CWnd::DestroyWindow();
        HeadlessTest::TearDown();
    }
    PatternWnd wnd;
};

TEST_F(ScaledWindowTest, TheDesktopShowsEachSurfacePixelAsASquareAndClicksMapBack) {
    Create(WindowScale{3, 0, 0}, 30, 21); // a 10 x 7 surface
    RECT client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(10, client.right);
    EXPECT_EQ(7, client.bottom);
    const HeadlessBackend::WindowInfo* w = desktop.FirstWindow();
    ASSERT_NE(nullptr, w);
    // The placement counts in desktop pixels: 30, where the client area seen by the window is 10
    // wide.
    EXPECT_EQ(30, w->placement.cxSurface);
    ASSERT_EQ(30, w->cx);
    ASSERT_EQ(21, w->cy);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(static_cast<DWORD>((x / 3) * 256 + y / 3), desktop.Pixel(x, y))
                << x << "," << y;

    // The last desktop pixel maps to 29 / 3 = 9 and 20 / 3 = 6, the last surface pixel. The second
    // click gives 5 / 3 = 1 and 3 / 3 = 1.
    desktop.ScriptClick(0, 29, 20);
    desktop.ScriptClick(0, 5, 3);
    Pump();
    Pump();
    ASSERT_EQ(2u, wnd.clicks.size());
    EXPECT_EQ(std::make_pair(9, 6), wnd.clicks[0]);
    EXPECT_EQ(std::make_pair(1, 1), wnd.clicks[1]);
}

TEST_F(ScaledWindowTest, ASmallerSurfaceIsCentredOnBlackAndClicksBesideItAreIgnored) {
    Create(WindowScale{2, 4, 3, true}, 13, 10); // 8 x 6 at (2, 2): 2 columns spare on the right
    EXPECT_TRUE(desktop.FirstWindow()->placement.bFullScreen);
    // One probe just beyond each side: the surface fills columns 2 to 9 and rows 2 to 7. The 5
    // spare columns are split by rounding down, 2 on the left and columns 10 to 12 on the right.
    EXPECT_EQ(0u, desktop.Pixel(1, 5));
    EXPECT_EQ(0u, desktop.Pixel(10, 5));
    EXPECT_EQ(0u, desktop.Pixel(5, 1));
    EXPECT_EQ(0u, desktop.Pixel(5, 8));
    // Surface pixel (0, 0) has the value 0, the same as the black around it. The last pixel, 3 *
    // 256 + 2 = 770, is the one that shows the picture is in place.
    EXPECT_EQ(static_cast<DWORD>(0 * 256 + 0), desktop.Pixel(2, 2));
    EXPECT_EQ(static_cast<DWORD>(3 * 256 + 2), desktop.Pixel(9, 7));

    desktop.ScriptClick(0, 1, 5); // beside
    desktop.ScriptClick(0, 9, 7); // the last surface pixel
    Pump();
    Pump();
    // Only the second click arrives: (9 - 2) / 2 = 3 and (7 - 2) / 2 = 2, both rounded down.
    EXPECT_THAT(wnd.clicks, ElementsAre(std::make_pair(3, 2)));
}

TEST_F(ScaledWindowTest, KeysGoToTheWindowWithTheFocusElseToTheTopLevelWindow) {
    Create(WindowScale{}, 10, 10);
    // The test has not called SetFocus yet, so this key takes the route to the top-level window.
    desktop.ScriptKey(0, '7');
    Pump();
    EXPECT_THAT(wnd.keys, ElementsAre(UINT('7')));

    PatternWnd child;
    ASSERT_TRUE(child.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &wnd, 1));
    child.SetFocus();
    EXPECT_EQ(&child, CWnd::GetFocus());
    desktop.ScriptKey(0, VK_ESCAPE);
    Pump();
    EXPECT_THAT(child.keys, ElementsAre(UINT(VK_ESCAPE)));
    // The parent's list is unchanged: a key handled by the focused child is not delivered to the
    // parent as well.
    EXPECT_THAT(wnd.keys, ElementsAre(UINT('7')));
    child.DestroyWindow();
    // child is a local object, so a focus that outlasted its window would soon point at a
    // destroyed object.
    EXPECT_EQ(nullptr, CWnd::GetFocus());
}

} // namespace
