// The view's creation: configuration, the frame table from the pak file,
// its failures; closing at any moment.
#include "tests/launcher/ViewHarness.h"
#include "tests/support/FailingNew.h"

#include "image/Newdib.h"
#include "platform/FaultInjection.h"
#include "platform/GlobalMemory.h"
#include "platform/gdi/GdiObject.h"
#include "platform/window/MessageReport.h"

#include <filesystem>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

TestButton Button(int left, const char* program = "INSTALL\\SETUP.EXE") {
    return TestButton{{left, 0, left + 9, 9}, {-1, -1, -1, -1}, program};
}

class ViewLoadTest : public ViewTest {};

TEST_F(ViewLoadTest, TwentyFourIntroFramesAndThreeButtonsOfTenWalkThrough) {
    config.nIntroFrames = 24;
    config.nButtonFrames = 10;
    config.buttons = {Button(0), Button(10), Button(20)};
    Start();
    CMyView* pView = host.m_pView;
    ASSERT_NE(nullptr, pView);
    for (int s = 0; s < MAX_FRAMES; ++s)
        EXPECT_EQ(s < 54, pView->m_apDib[s] != nullptr) << s;

    // The introduction ends at 60 + 22 * 80 = 1820; click button 2 then.
    Click(2000, 25, 5);
    Run();
    std::vector<Shown> expected;
    for (int s = 0; s < 24; ++s)
        expected.push_back(Shown(s == 0 ? 0 : 60 + (s - 1) * 80, s));
    for (int s = 44; s < 54; ++s)
        expected.push_back(Shown(2000 + (s - 44) * 60, s));
    EXPECT_EQ(expected, Timeline());
    EXPECT_EQ(2000 + 10 * 60, desktop.Now()); // the tick after slot 53
    EXPECT_EQ(1, host.m_nCloses);
}

TEST_F(ViewLoadTest, WithoutButtonsExactlyTheIntroductionIsRead) {
    // Two introduction frames, five frames per button and no button: the
    // pak file holds entries 0 and 1 only, and nothing more is asked of it.
    config.nIntroFrames = 2;
    config.nButtonFrames = 5;
    Start();
    ASSERT_NE(nullptr, host.GetActiveView());
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_NE(nullptr, host.m_pView->m_apDib[1]);
    EXPECT_EQ(nullptr, host.m_pView->m_apDib[2]);
}

TEST_F(ViewLoadTest, AMissingEntryShowsTheMessageAndFreesWhatWasLoaded) {
    config.buttons = {Button(0)};
    long nBlocks = GlobalBlockCount();
    long nGdiObjects = GdiObjectCount();
    Start(config.SlotCount() - 2); // the last two entries are missing
    ASSERT_EQ(1u, desktop.MessageBoxes().size());
    EXPECT_EQ("Error when load pak", desktop.MessageBoxes()[0].text);
    EXPECT_EQ("view_tests", desktop.MessageBoxes()[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_OK), desktop.MessageBoxes()[0].type);
    // The view is gone with its frames; the frame stays, empty.
    EXPECT_EQ(nullptr, host.GetActiveView());
    EXPECT_EQ(nullptr, host.GetDlgItem(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(nBlocks, GlobalBlockCount());
    EXPECT_EQ(nGdiObjects, GdiObjectCount());
    EXPECT_TRUE(host.IsWindowVisible());
    Run(); // until the made-up close
    EXPECT_EQ(1, host.m_nCloses);
    EXPECT_TRUE(desktop.Sounds().empty());
    EXPECT_TRUE(desktop.Timers().empty());
}

TEST_F(ViewLoadTest, EveryFailureWhileLoadingReleasesWhatWasTaken) {
    config.buttons = {Button(0)};
    WriteLauncherData(dir.path(), config);
    m_inDir.reset(new ScopedChdir(dir.path()));
    long nBlocks = GlobalBlockCount();
    long nGdiObjects = GdiObjectCount();
    // Fail the k-th allocation (memory block, lock, GDI object or operator
    // new) while the frame and its view are created, for every k until a
    // creation runs with no failure left to inject. The frame or the view
    // may fail, or the view go on without that picture; nothing may be left
    // behind.
    for (long k = 1;; ++k) {
        SCOPED_TRACE(k);
        ViewHost frame;
        fault::FailNth(k);
        BOOL bCreated = FALSE;
        {
            failing_new::Scope failing;
            bCreated = frame.Create(NULL, "", WS_VISIBLE | WS_CAPTION, CRect(0, 0, 46, 54));
        }
        bool bTriggered = fault::Triggered();
        fault::FailNth(0);
        if (bCreated)
            frame.CWnd::DestroyWindow();
        EXPECT_EQ(nullptr, frame.m_hWnd);
        EXPECT_EQ(nBlocks, GlobalBlockCount());
        EXPECT_EQ(nGdiObjects, GdiObjectCount());
        if (!bTriggered) {
            EXPECT_TRUE(bCreated);
            EXPECT_NE(nullptr, frame.m_pView);
            break;
        }
    }
}

TEST_F(ViewLoadTest, ConfigurationProblemsRefuseTheView) {
    const struct {
        const char* what;
        bool bRemoveIni;
        int nIntroFrames;
        std::vector<std::string> texts;
    } cases[] = {
        {"no configuration file: no message", true, 3, {}},
        {"no introduction frame", false, 0, {"Error in init.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        config.nIntroFrames = c.nIntroFrames;
        WriteLauncherData(dir.path(), config);
        if (c.bRemoveIni)
            std::filesystem::remove(dir / "FILES/BRINO.INI");
        m_inDir.reset(new ScopedChdir(dir.path()));
        ASSERT_TRUE(host.Create(NULL, "", WS_VISIBLE | WS_CAPTION, CRect(0, 0, 46, 54)));
        std::vector<std::string> texts;
        for (const auto& box : desktop.MessageBoxes())
            texts.push_back(box.text);
        EXPECT_EQ(c.texts, texts);
        EXPECT_EQ(nullptr, host.GetActiveView());
    }
}

std::vector<std::string> g_reported;
void Collect(const std::string& text, const std::string& detail) {
    g_reported.push_back(text + " | " + detail);
}

TEST_F(ViewLoadTest, ErrorInInitTxtIsReportedWithWhatIsWrong) {
    config.nIntroFrames = 0;
    WriteLauncherData(dir.path(), config);
    m_inDir.reset(new ScopedChdir(dir.path()));
    g_reported.clear();
    AfxSetMessageReport(Collect);
    ASSERT_TRUE(host.Create(NULL, "", WS_VISIBLE | WS_CAPTION, CRect(0, 0, 46, 54)));
    AfxSetMessageReport(NULL);
    EXPECT_EQ(std::vector<std::string>{"Error in init.txt | line 4: introduction frame count 0 "
                                       "must be at least 1"},
              g_reported);
    // The detail belonged to that box only.
    g_reported.clear();
    AfxSetMessageReport(Collect);
    host.MessageBox("later", NULL, MB_OK);
    AfxSetMessageReport(NULL);
    EXPECT_EQ(std::vector<std::string>{"later | "}, g_reported);
}

TEST_F(ViewLoadTest, ASlotWithoutAPictureLeavesTheLastPictureOnScreen) {
    Start(-1, {1});
    ASSERT_NE(nullptr, host.m_pView);
    EXPECT_EQ(nullptr, host.m_pView->m_apDib[1]->GetHBitmap());
    desktop.ScriptClose(200);
    Run();
    EXPECT_THAT(Timeline(), ElementsAre(Shown(0, 0), Shown(140, 2)));
}

TEST_F(ViewLoadTest, ClosingAtAnyMomentLaunchesNothing) {
    // PROG exists in the launcher's directory, so a hand-off would record a
    // start; the run without a close shows it does.
    config.buttons = {Button(0, "PROG")};
    WriteFileBytes(dir / "PROG", "#!/bin/sh\n");
    std::filesystem::permissions(dir / "PROG", std::filesystem::perms::owner_all);
    // Loaded, introduction, Waiting, button animation, last frame; no close.
    for (int64_t closeAt : {0, 100, 250, 310, 400, -1}) {
        SCOPED_TRACE(closeAt);
        Restart();
        Start();
        Click(300, 5, 5);
        if (closeAt >= 0)
            desktop.ScriptClose(closeAt);
        Run();
        EXPECT_EQ(1, host.m_nCloses);
        EXPECT_EQ(closeAt >= 0 ? closeAt : 420, desktop.Now());
        EXPECT_EQ(closeAt >= 0 ? 0u : 1u, desktop.Processes().size());
    }
}

} // namespace
