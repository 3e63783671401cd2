// The modal frame and the main frame: the modal run, owners, the size and
// centring rule, and creation failures.
#include "tests/support/TestFiles.h"
#include "tests/view/LauncherData.h"
#include "tests/window/HeadlessTest.h"

#include "app/MyFrame.h"
#include "launcher/MyView.h"
#include "platform/window/WinApp.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

class AppTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        CMyView::s_bMuteNext = TRUE;
    }
    void TearDown() override {
        m_inDir.reset();
        HeadlessTest::TearDown();
    }
    void Enter() { m_inDir.reset(new ScopedChdir(dir.path())); }
    void Restart() {
        TearDown();
        desktop = HeadlessBackend();
        SetUp();
    }

    TempDir dir;
    TestConfig config;
    std::unique_ptr<ScopedChdir> m_inDir;
};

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
        const HeadlessBackend::WindowInfo* w = desktop.FirstWindow();
        ASSERT_NE(nullptr, w);
        const RECT& r = w->placement.rcWindow;
        EXPECT_EQ(c.expected.left, r.left);
        EXPECT_EQ(c.expected.top, r.top);
        EXPECT_EQ(c.expected.right, r.right);
        EXPECT_EQ(c.expected.bottom, r.bottom);
        EXPECT_EQ(c.cx, w->placement.cxSurface);
        EXPECT_EQ(c.cy, w->placement.cySurface);
        EXPECT_EQ("", w->placement.title);
    }
}

TEST_F(AppTest, ACloseRequestHidesThenDestroysAndReturnsZero) {
    WriteLauncherData(dir.path(), config);
    Enter();
    desktop.ScriptClose(100);
    CMyFrame frame(NULL, "", NULL);
    EXPECT_EQ(0, frame.DoModal());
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
    EXPECT_EQ(SlotColour(1), desktop.Pixel(config.cxPicture - 3, config.cyPicture - 3));
    EXPECT_EQ(0xFFFFFFu, desktop.Pixel(config.cxPicture - 1, config.cyPicture - 1));
}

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
        EXPECT_TRUE(AfxGetApp()->ModelessEnabled());
    }
}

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
    EXPECT_EQ(0xFFFFFFu, desktop.Pixel(20, 15));
}

// A modal frame with no view that reports, when asked to close, whether its
// owner was disabled.
class OwnedFrame : public CMyModalFrame {
public:
    bool m_bOwnerWasEnabled = true;
    CWnd* m_pOwner = NULL;
    bool m_bThrow = false;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        if (m_bThrow)
            throw std::runtime_error("no window");
        cs.x = cs.y = 0;
        cs.cx = cs.cy = 100;
        return CMyModalFrame::PreCreateWindow(cs);
    }
    void OnEndModal() override { m_bOwnerWasEnabled = m_pOwner->IsWindowEnabled() != FALSE; }
};

TEST_F(AppTest, AnOwnerIsDisabledDuringTheRunAndEnabledAfterEvenOnAnException) {
    CFrameWnd* pMain = new CFrameWnd;
    ASSERT_TRUE(pMain->Create(NULL, "main", WS_CAPTION, CRect(0, 0, 50, 50)));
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
    EXPECT_TRUE(pMain->IsWindowEnabled());
    EXPECT_TRUE(AfxGetApp()->ModelessEnabled());
    AfxGetApp()->m_pMainWnd = NULL;
    pMain->DestroyWindow(); // deletes itself
}

TEST_F(AppTest, TheFramesAreCreatableByName) {
    for (const char* name : {"CMyModalFrame", "CMyFrame", "CMyView"}) {
        CRuntimeClass* pClass = CRuntimeClass::FromName(name);
        ASSERT_NE(nullptr, pClass) << name;
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        EXPECT_NE(nullptr, pObject) << name;
    }
    EXPECT_TRUE(RUNTIME_CLASS(CMyFrame)->IsDerivedFrom(RUNTIME_CLASS(CMyModalFrame)));
    CMyModalFrame frame;
    EXPECT_EQ(0x10C80000u, frame.m_dwStyle);
    EXPECT_EQ(nullptr, frame.m_lpszClassName);
    EXPECT_EQ(0u, frame.m_dwExStyle);
}

} // namespace
