// CMyView: the launcher screen. At creation it reads the configuration and
// loads the frame table (launcher/core/FrameTable.h); from then on its
// handlers feed the animation (launcher/core/LaunchAnimation.h, where the
// states are tabled) and carry out what it returns: the timer, the sounds,
// the slot on screen and, at the end of a button animation, the hand-off
// to the button's program.
//
// Decisions:
// - A configuration that is malformed or breaks a limit: "Error in
//   init.txt" once, and the view does not run. A frame table that cannot be
//   loaded or is over the memory budget: "Error when load pak" once, and
//   the view does not run.
// - A slot without a picture (its building failed) paints nothing: the
//   last picture stays on screen.
// - The destructor deletes every picture in the table, whatever the counts
//   say: a configuration refused after reading may hold counts that do not
//   describe the table.
// - The run's settings (the memory budget, the dry run, the languages)
//   come from the frame when it is a CLaunchSessionHost; otherwise the
//   defaults hold.
// - Once loaded, the view offers its buttons to screen readers by name
//   (ScreenNames.h) at their focus places, and a screen reader's press acts
//   as a click while the screen waits. A chosen button is announced as
//   "Starting NAME".
// - The keyboard focus (LaunchAnimation.h) is drawn as a ring of two
//   outlines (FocusRing.h) over the frame on screen, only while the screen
//   waits and only after the first focus key: until then every paint is the
//   frame alone.
// - While a disc image is unpacked for the hand-off (DiscStart.h), once
//   that takes more than a moment, a progress line runs along the foot of
//   the picture, 4 pixels high: white for the part done over a black
//   track. It is painted at once, since the unpacking holds the loop.
#pragma once

#include "launcher/core/LaunchAnimation.h"
#include "launcher/core/LaunchConfig.h"
#include "launcher/core/LaunchSession.h"
#include "launcher/core/ScreenNames.h"
#include "platform/window/View.h"

class CNewDib;

const UINT IDT_ANIMATE = 102;

class CMyView : public CView, public CLaunchConfig {
    DECLARE_DYNCREATE(CMyView)
public:
    CMyView();
    ~CMyView() override;

    void OnDraw(CDC* pDC) override;

    int m_nFrame;
    int m_nSelected;
    UINT_PTR m_nTimer;
    CNewDib* m_apDib[MAX_FRAMES];
    // Silences every second advance of a button animation; TRUE for a new
    // screen.
    BOOL m_bMuteNext;
    // The keyboard focus: the focused button (-1: none) and whether a focus
    // key has shown it.
    int m_nFocus;
    BOOL m_bFocusShown;

    // Slots filled from the pak file: I + N * F.
    int GetSlotCount() const;
    // Introduction over and no button chosen: clicks and keys count.
    BOOL IsWaiting() const;
    // Shows how far the disc's unpacking has come (0 to 1) at once; the
    // first call also tells screen readers.
    void ShowUnpacking(double fraction);
    // The picture as far as it shows in the view.
    void GetShownSize(int* pcx, int* pcy) const;
    // Thousandths of the unpacking done, or -1 while nothing is unpacked.
    int m_nUnpacked;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnTimer(UINT nIDEvent) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // Kept for the framework's shape: adds nothing to CView's handling (the
    // timer goes with the window, the pictures with the destructor).
    void OnDestroy() override;

private:
    // The unpacking's progress line, when one is shown.
    void DrawUnpacking(CDC* pDC) const;
    // Loads the frame table; FALSE after its message box.
    BOOL LoadFrames();
    // Feeds the animation one input and carries out its step.
    template <class Input> void Feed(Input input);
    void Carry(const AnimationStep& step);
    // Offers the buttons to screen readers.
    void PublishButtons();
    void DrawFocusRing(CDC* pDC) const;

    CLaunchAnimation m_animation;
    LaunchSession m_ownSession;
    LaunchSession* m_pSession;
    ScreenNames m_names;
};
