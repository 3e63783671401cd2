// Runs the launcher view in a plain frame on the headless desktop, over data
// written to a temporary directory, and reads back what happened: the slot
// on screen over time, the sounds, the timers, the hand-off.
#pragma once

#include "launcher/LaunchSessionHost.h"
#include "launcher/MyView.h"
#include "tests/launcher/LauncherData.h"
#include "tests/platform/window/HeadlessTest.h"
#include "tests/support/TestFiles.h"

#include <memory>
#include <utility>

// A frame on the stack holding the view as its pane; a close request ends
// its loop and leaves the window for Finish(). It gives the view the run's
// session, as the application's frame does.
class ViewHost : public CFrameWnd, public CLaunchSessionHost {
public:
    CMyView* m_pView = NULL;
    int m_nCloses = 0;
    LaunchSession m_session;

    LaunchSession& GetLaunchSession() override { return m_session; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CMyView);
        context.m_pCurrentFrame = this;
        m_pView = static_cast<CMyView*>(CreateView(&context, AFX_IDW_PANE_FIRST));
        SetActiveView(m_pView);
        return TRUE;
    }
    void OnClose() override {
        ++m_nCloses;
        EndModalLoop(0);
    }
    void PostNcDestroy() override {}
};

class ViewTest : public HeadlessTest {
protected:
    typedef std::pair<int64_t, int> Shown; // (time, slot)

    void SetUp() override { HeadlessTest::SetUp(); }
    void TearDown() override {
        if (host.m_hWnd != NULL)
            host.CWnd::DestroyWindow();
        m_inDir.reset();
        HeadlessTest::TearDown();
    }

    // A fresh desktop and window layer for another run in the same test.
    void Restart() {
        TearDown();
        desktop = HeadlessBackend();
        HeadlessTest::SetUp();
        host.m_nCloses = 0;
    }

    // Writes the data, enters its directory and creates the frame and view.
    void Start(int nEntries = -1, const std::vector<int>& brokenSlots = {}) {
        WriteLauncherData(dir.path(), config, nEntries, brokenSlots);
        m_inDir.reset(new ScopedChdir(dir.path()));
        ASSERT_TRUE(host.Create(NULL, "", WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                                CRect(0, 0, config.cxPicture + 6, config.cyPicture + 24)));
    }
    // Runs the loop until the view closes the frame or the script ends.
    void Run() { host.RunModalLoop(MLF_SHOWONIDLE); }
    // A click at (x, y) of the view's client area.
    void Click(int64_t time, int x, int y) { desktop.ScriptClick(time, x + 2, y + 2); }

    // The slot on screen after each present that changed it.
    std::vector<Shown> Timeline() const {
        std::vector<Shown> shown;
        for (const auto& p : desktop.Presents()) {
            int nSlot = SlotOfColour(p.pixels[2 * p.cx + 2]);
            if (shown.empty() || shown.back().second != nSlot)
                shown.push_back(Shown(p.time, nSlot));
        }
        return shown;
    }
    // Times at which the wave file `name` (its host path) started.
    std::vector<int64_t> SoundTimes(const std::string& hostPath) const {
        std::vector<int64_t> times;
        for (const auto& s : desktop.Sounds())
            if (s.kind == HeadlessBackend::SoundRecord::kWave && s.path == hostPath)
                times.push_back(s.time);
        return times;
    }
    std::vector<int64_t> IntroSounds() const { return SoundTimes("SOUND/TICK.WAV"); }
    std::vector<int64_t> ButtonSounds() const { return SoundTimes("SOUND/PRESS.WAV"); }

    TempDir dir;
    TestConfig config;
    std::unique_ptr<ScopedChdir> m_inDir;
    ViewHost host;
};

// A button's second area that no click falls in.
const RECT kNowhere = {-1, -1, -1, -1};

// I = 3 (80 ms), F = 4 (60 ms), two buttons: 0 at (0, 0)-(9, 9) and 1 at
// (20, 10)-(29, 19). Waiting from 220.
class TwoButtonViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        config.nIntroFrames = 3;
        config.nIntroPeriod = 80;
        config.nButtonFrames = 4;
        config.nButtonPeriod = 60;
        config.buttons = {TestButton{{0, 0, 9, 9}, kNowhere, "INSTALL\\SETUP.EXE"},
                          TestButton{{20, 10, 29, 19}, kNowhere, "INSTALL\\SETUP.EXE"}};
    }
};
