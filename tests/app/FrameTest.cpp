// The modal frame and the main frame: the modal run, owners, the size and
// centring rule, and creation failures.
#include "tests/launcher/LauncherData.h"
#include "tests/platform/window/HeadlessTest.h"
#include "tests/support/TestFiles.h"

#include "app/MyFrame.h"
#include "launcher/MyView.h"
#include "platform/window/WinApp.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

// Fixture for frames run on the headless desktop. A test fills in config, writes the launcher's
// data under dir, calls Enter, then builds a frame and runs it; the window's record and pixels are
// examined after the run.
class AppTest : public HeadlessTest {
protected:
    void SetUp() override { HeadlessTest::SetUp(); }
    // Leaves the data directory before the base class cleans up. Restart calls this in mid-test,
    // so it has to work more than once, also when Enter was not called.
    void TearDown() override {
        m_inDir.reset();
        HeadlessTest::TearDown();
    }
    // The new ScopedChdir is built before reset destroys the old one, whose destructor would then
    // undo the change. So m_inDir must be empty here; between table cases Restart sees to that.
    void Enter() { m_inDir.reset(new ScopedChdir(dir.path())); }
    // Gives each table case a fresh desktop. dir and config are kept, so files and settings of the
    // previous case remain until the case replaces them.
    void Restart() {
        TearDown();
        desktop = HeadlessBackend();
        SetUp();
    }

    TempDir dir;
    TestConfig config;
    // Empty until Enter. Declared after dir so that it is destroyed before it.
    std::unique_ptr<ScopedChdir> m_inDir;
};

// The window is the picture plus two side borders, and two horizontal borders plus the caption:
// 640x480 with {3, 3, 18} gives 646x504. It is centred using the right and bottom of the work
// area, not its left and top: (1024 - 646) / 2 = 189 even when the area starts at 60. Division
// truncates towards zero: a width of 1207 gives -183 / 2 = -91.
TEST_F(AppTest, TheFrameIsSizedForThePictureAndCentredOnTheWorkArea) {
    const struct {
        const char* what;
        int cx, cy;
        FrameMetrics metrics;
        RECT work;
        RECT expected;
    } cases[] = {
        {"task bar at the bottom", 640, 480, {3, 3, 18}, {0, 0, 1024, 740}, {189, 118, 835, 622}},
        {"task bar at the left: not used",
         640,
         480,
         {3, 3, 18},
         {60, 0, 1024, 768},
         {189, 132, 835, 636}},
        {"task bar at the top: not used",
         640,
         480,
         {3, 3, 18},
         {0, 40, 1024, 768},
         {189, 132, 835, 636}},
        {"other metrics", 640, 480, {4, 5, 20}, {0, 0, 1024, 768}, {188, 129, 836, 639}},
        {"larger than the work area: off the screen, towards zero",
         1201,
         900,
         {3, 3, 18},
         {0, 0, 1024, 740},
         {-91, -92, 1116, 832}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the screen and metrics are set, since it replaces the desktop that
        // holds them.
        Restart();
        desktop.SetScreen(RECT{0, 0, 1024, 768}, c.work);
        desktop.SetFrameMetrics(c.metrics);
        config.cxPicture = c.cx;
        config.cyPicture = c.cy;
        config.nIntroFrames = 1;
        WriteLauncherData(dir.path(), config);
        Enter();
        CMyFrame frame(NULL, "", NULL);
        EXPECT_EQ(0, frame.DoModal()); // ended by the made-up close
        // The record outlives the window, which is already destroyed when DoModal returns.
        const HeadlessBackend::WindowInfo* w = desktop.FirstWindow();
        ASSERT_NE(nullptr, w);
        const RECT& r = w->placement.rcWindow;
        EXPECT_EQ(c.expected.left, r.left);
        EXPECT_EQ(c.expected.top, r.top);
        EXPECT_EQ(c.expected.right, r.right);
        EXPECT_EQ(c.expected.bottom, r.bottom);
        // The surface is the client area alone, without borders and caption.
        EXPECT_EQ(c.cx, w->placement.cxSurface);
        EXPECT_EQ(c.cy, w->placement.cySurface);
        EXPECT_EQ("", w->placement.title);
    }
}

// The scale applies to the picture, not to the borders. At 500 % a scale of 5 would need 240 * 5 +
// 24 = 1224 rows of the 1040 available; 4 needs 984 and fits. A display factor of 0 counts as 1.
TEST_F(AppTest, TheFrameIsEnlargedByItsScaleAndCentredOnTheEnlargedSize) {
    const struct {
        const char* what;
        int nRequest;   // 0: automatic
        double dFactor; // what the display says
        int nScale;
    } cases[] = {
        {"automatic on an ordinary display", 0, 1.0, 1},
        {"automatic, the display says nothing", 0, 0.0, 1},
        {"automatic at 200 %", 0, 2.0, 2},
        {"automatic at 500 %: lowered until it fits", 0, 5.0, 4},
        {"asked for 3 on an ordinary display", 3, 1.0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        desktop.SetScreen(RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040});
        desktop.SetDisplayScaleFactor(c.dFactor);
        config.cxPicture = 320;
        config.cyPicture = 240;
        config.nIntroFrames = 1;
        WriteLauncherData(dir.path(), config);
        Enter();
        CMyFrame frame(NULL, "", NULL);
        // Has to precede DoModal, because the scale is read when the window is created.
        frame.SetDisplay(c.nRequest, FALSE);
        EXPECT_EQ(0, frame.DoModal());
        const HeadlessBackend::WindowInfo* w = desktop.FirstWindow();
        ASSERT_NE(nullptr, w);
        const int n = c.nScale;
        // Borders of 3 on each side, and 3 + 3 + 18 for the height. Scale 3 gives 966x744, placed
        // at (477, 148).
        const int cx = 320 * n + 6, cy = 240 * n + 24;
        EXPECT_EQ(n * 320, w->placement.cxSurface);
        EXPECT_EQ(n * 240, w->placement.cySurface);
        EXPECT_EQ((1920 - cx) / 2, w->placement.rcWindow.left);
        EXPECT_EQ((1040 - cy) / 2, w->placement.rcWindow.top);
        EXPECT_EQ(cx, w->placement.rcWindow.right - w->placement.rcWindow.left);
        // Slot 0 inside the view's edge, each pixel an n x n square.
        EXPECT_EQ(0x000000u, desktop.Pixel(2 * n - 1, 2 * n - 1));
        EXPECT_EQ(SlotColour(0), desktop.Pixel(2 * n, 2 * n));
        // 317 and 237 are the last picture column and row inside the two-pixel edge; adding n - 1
        // reaches the far corner of that enlarged pixel. At scale 4 the column is 1271.
        EXPECT_EQ(SlotColour(0), desktop.Pixel(317 * n + n - 1, 237 * n + n - 1));
    }
}

// Full screen: the window covers the screen and the picture is centred on
// black at the largest scale that fits (4 for 320x240 on 1920x1080), or,
// with --scale N, at the largest that fits up to N: N is an upper limit.
TEST_F(AppTest, FullScreenCoversTheScreenWithThePictureCentredOnBlack) {
    const struct {
        int nRequest; // 0: automatic
        int nScale;
    } cases[] = {{0, 4}, {1, 1}, {2, 2}, {8, 4}};
    // The height decides: 1080 / 240 allows 4, while the width would allow 6. A request of 8 is
    // therefore cut to 4.
    for (const auto& c : cases) {
        SCOPED_TRACE("--scale " + std::to_string(c.nRequest));
        Restart();
        desktop.SetScreen(RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040});
        config.cxPicture = 320;
        config.cyPicture = 240;
        config.nIntroFrames = 1;
        WriteLauncherData(dir.path(), config);
        Enter();
        CMyFrame frame(NULL, "", NULL);
        frame.SetDisplay(c.nRequest, TRUE);
        EXPECT_EQ(0, frame.DoModal());
        const HeadlessBackend::WindowInfo* w = desktop.FirstWindow();
        ASSERT_NE(nullptr, w);
        EXPECT_FALSE(w->placement.bDecorated);
        EXPECT_TRUE(w->placement.bFullScreen);
        EXPECT_EQ(0, w->placement.rcWindow.left);
        EXPECT_EQ(0, w->placement.rcWindow.top);
        EXPECT_EQ(1920, w->placement.cxSurface);
        // The whole 1080 rows are covered, not the 1040 of the work area.
        EXPECT_EQ(1080, w->placement.cySurface);
        // The picture, n x n squares, from (left, top) to (right, bottom).
        const int n = c.nScale;
        // At scale 4 the picture runs from (320, 60) to (1600, 1020). right and bottom are
        // exclusive, so the probes at right - 1 and right fall on either side of the boundary.
        const int left = (1920 - 320 * n) / 2, top = (1080 - 240 * n) / 2;
        const int right = left + 320 * n, bottom = top + 240 * n;
        EXPECT_EQ(0x000000u, desktop.Pixel(left - 1, 540));
        EXPECT_EQ(0x000000u, desktop.Pixel(960, top - 1));
        // The whole picture, with no sunken edge over its outer pixels.
        EXPECT_EQ(SlotColour(0), desktop.Pixel(left, top));
        EXPECT_EQ(SlotColour(0), desktop.Pixel(right - 1, bottom - 1));
        EXPECT_EQ(0x000000u, desktop.Pixel(right, 540));
        EXPECT_EQ(0x000000u, desktop.Pixel(960, bottom));
        EXPECT_EQ(0x000000u, desktop.Pixel(1919, 1079));
    }
}

// The time of 100 and the zero count of automatic closes together show that the scripted request
// ended the run, not the desktop's own close.
TEST_F(AppTest, ACloseRequestHidesThenDestroysAndReturnsZero) {
    WriteLauncherData(dir.path(), config);
    Enter();
    desktop.ScriptClose(100);
    CMyFrame frame(NULL, "", NULL);
    EXPECT_EQ(0, frame.DoModal());
    // The handle is detached when the window goes, though the frame object itself lives on here.
    EXPECT_EQ(nullptr, frame.m_hWnd);
    EXPECT_EQ(100, desktop.Now());
    const HeadlessBackend::WindowInfo* w = desktop.FirstWindow();
    EXPECT_FALSE(w->bVisible);
    EXPECT_TRUE(w->bDestroyed);
    EXPECT_TRUE(AfxGetApp()->ModelessEnabled());
    EXPECT_EQ(0, desktop.AutoCloses());
    // Slot 1, on screen since 60, drawn inside the view's sunken edge.
    EXPECT_EQ(0x808080u, desktop.Pixel(0, 0));
    EXPECT_EQ(0x000000u, desktop.Pixel(1, 1));
    EXPECT_EQ(SlotColour(1), desktop.Pixel(2, 2));
    // With an edge two pixels wide, size - 3 is the last picture pixel; size - 1 lies on the light
    // outer edge.
    EXPECT_EQ(SlotColour(1), desktop.Pixel(config.cxPicture - 3, config.cyPicture - 3));
    EXPECT_EQ(0xFFFFFFu, desktop.Pixel(config.cxPicture - 1, config.cyPicture - 1));
}

// DoModal returns 0 in this failure as well; the status of 1 comes from the application's
// ExitInstance.
TEST_F(AppTest, AFrameThatCannotReadItsSizeShowsTheErrorAndEndsWithStatusOne) {
    const struct {
        const char* what;
        const char* ini; // NULL: no file
    } cases[] = {
        {"no configuration file", NULL},
        {"size line without its x", "a\r\nb\r\n1\r\n1\r\n10\r\n1\r\n10\r\nP.PAK\r\n640-480\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // dir survives Restart, so a configuration left there would defeat the case that needs
        // none.
        std::filesystem::remove_all(dir / "FILES");
        if (c.ini != NULL)
            WriteFileBytes(dir / "FILES/BRINO.INI", c.ini);
        Enter();
        CMyFrame frame(NULL, "", NULL);
        EXPECT_EQ(0, frame.DoModal());
        EXPECT_TRUE(desktop.Windows().empty()) << "no window was ever made";
        ASSERT_EQ(1u, desktop.MessageBoxes().size());
        EXPECT_EQ("Error in init.txt", desktop.MessageBoxes()[0].text);
        EXPECT_EQ("app_tests", desktop.MessageBoxes()[0].caption);
        EXPECT_EQ(1, AfxGetApp()->ExitInstance());
        // The modeless windows must be enabled again although no frame was created.
        EXPECT_TRUE(AfxGetApp()->ModelessEnabled());
    }
}

// A failed view reports its error but does not end the modal run: the clock reaches the scripted
// close at 5000.
TEST_F(AppTest, AViewThatFailsLeavesTheFrameOpenUntilClosed) {
    config.nIntroFrames = 2;
    WriteLauncherData(dir.path(), config, 1); // entry 1 missing
    Enter();
    desktop.ScriptClose(5000);
    CMyFrame frame(NULL, "", NULL);
    EXPECT_EQ(0, frame.DoModal());
    EXPECT_EQ(5000, desktop.Now());
    ASSERT_EQ(1u, desktop.MessageBoxes().size());
    EXPECT_EQ("Error when load pak", desktop.MessageBoxes()[0].text);
    // The frame's own edge around an empty client area.
    EXPECT_EQ(0x808080u, desktop.Pixel(0, 0));
    // A point well inside the client area is plain white, as no view paints there.
    EXPECT_EQ(0xFFFFFFu, desktop.Pixel(20, 15));
}

TEST_F(AppTest, EscapeClosesTheEmptyFrameLeftByAFailedLoad) {
    config.nIntroFrames = 2;
    WriteLauncherData(dir.path(), config, 1); // entry 1 missing
    Enter();
    desktop.ScriptKey(3000, 'A'); // other keys do nothing
    desktop.ScriptKey(4000, VK_ESCAPE);
    // A fallback that tells the outcomes apart: if Escape were ignored, the run would end at 9000
    // instead of 4000.
    desktop.ScriptClose(9000);
    CMyFrame frame(NULL, "", NULL);
    EXPECT_EQ(0, frame.DoModal());
    EXPECT_EQ(4000, desktop.Now());
    EXPECT_TRUE(desktop.FirstWindow()->bDestroyed);
}

// A modal frame with no view that reports, when asked to close, whether its
// owner was disabled.
class OwnedFrame : public CMyModalFrame {
public:
    // Starts as true so that the check for a disabled owner fails if OnEndModal is not reached.
    bool m_bOwnerWasEnabled = true;
    // Read by OnEndModal without a check, so a test must set it before the run. It does not choose
    // the owner; the frame finds that itself.
    CWnd* m_pOwner = NULL;
    bool m_bThrow = false;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        // Throws before the base class is called, so the exception leaves DoModal from the middle
        // of window creation.
        if (m_bThrow)
            throw std::runtime_error("no window");
        cs.x = cs.y = 0;
        cs.cx = cs.cy = 100;
        return CMyModalFrame::PreCreateWindow(cs);
    }
    // Samples the owner while the modal run is still ending, before it is enabled again.
    void OnEndModal() override { m_bOwnerWasEnabled = m_pOwner->IsWindowEnabled() != FALSE; }
};

TEST_F(AppTest, AnOwnerIsDisabledDuringTheRunAndEnabledAfterEvenOnAnException) {
    // On the heap because the window deletes itself when destroyed; it must not be deleted here as
    // well.
    CFrameWnd* pMain = new CFrameWnd;
    ASSERT_TRUE(pMain->Create(NULL, "main", WS_CAPTION, CRect(0, 0, 50, 50)));
    // The frame is built without a parent, so the application's main window becomes its owner.
    AfxGetApp()->m_pMainWnd = pMain;
    OwnedFrame frame;
    frame.m_pOwner = pMain;
    desktop.ScriptClose(10);
    EXPECT_EQ(0, frame.DoModal());
    EXPECT_FALSE(frame.m_bOwnerWasEnabled);
    EXPECT_TRUE(pMain->IsWindowEnabled());

    OwnedFrame failing;
    failing.m_pOwner = pMain;
    failing.m_bThrow = true;
    EXPECT_THROW(failing.DoModal(), std::runtime_error);
    // The owner must be usable again after the exception too, or the main window would stay dead
    // to input.
    EXPECT_TRUE(pMain->IsWindowEnabled());
    EXPECT_TRUE(AfxGetApp()->ModelessEnabled());
    // Cleared first, so that the application does not keep a pointer to the object about to delete
    // itself.
    AfxGetApp()->m_pMainWnd = NULL;
    pMain->DestroyWindow(); // deletes itself
}

TEST_F(AppTest, TheFramesAreCreatableByName) {
    for (const char* name : {"CMyModalFrame", "CMyFrame", "CMyView"}) {
        CRuntimeClass* pClass = CRuntimeClass::FromName(name);
        ASSERT_NE(nullptr, pClass) << name;
        // The created object belongs to the caller, and is deleted through CObject's virtual
        // destructor.
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        EXPECT_NE(nullptr, pObject) << name;
    }
    EXPECT_TRUE(RUNTIME_CLASS(CMyFrame)->IsDerivedFrom(RUNTIME_CLASS(CMyModalFrame)));
    CMyModalFrame frame;
    // WS_VISIBLE (0x10000000), WS_CAPTION (0x00C00000) and WS_SYSMENU (0x00080000) combined: a
    // fixed-size window with a title and a close button.
    EXPECT_EQ(0x10C80000u, frame.m_dwStyle);
    EXPECT_EQ(nullptr, frame.m_lpszClassName);
    EXPECT_EQ(0u, frame.m_dwExStyle);
}

} // namespace
