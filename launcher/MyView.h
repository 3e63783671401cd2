// CMyView: the launcher screen. At creation it reads the configuration and
// decodes every frame of the introduction and of the button animations from
// the pak file; from then on timer ticks advance the animations, a click on
// a button starts that button's animation, and the end of it hands over to
// the button's program.
//
// The animation, by state (m_nFrame is the slot on screen; I introduction
// frames, F frames per button, T = I + N * F slots):
//   Loaded        m_nFrame = -1        first paint: timer at the button
//                                      period, show slot 0
//   Introduction  0 <= m_nFrame < I-1  tick: next slot, intro period, sound
//   Waiting       m_nFrame = I-1,      tick: timer stops; click in an area
//                 no button chosen     of button k: slot I + k*F, button
//                                      sound, timer at the button period
//   Button        I+k*F <= m_nFrame    tick: next slot, button period,
//                 < I+k*F+F-1          sound on every second advance
//   Last frame    m_nFrame = I+k*F+F-1 tick: hand-off, the screen closes
// Clicks count only while Waiting, so one button animation runs per view.
// The digit keys choose a button and Escape closes the screen, also only
// while Waiting (LaunchKeys.h); keys at any other time are ignored.
//
// Decisions:
// - Before anything is decoded, the headers of all T entries are read and
//   what they declare is added up, with what the sounds hold
//   (launcher/SoundBudget.h); a header that cannot be read, or a sum
//   over the memory budget (launcher/MemoryBudget.h), shows "Error when
//   load pak" with nothing decoded. While loading, the pictures as built
//   count too (a compressed picture may make more than its entry
//   declares): over the budget, the same message, and the pictures built
//   so far are freed.
// - Exactly T entries are read, one per slot; the configuration's limits
//   (checked before loading) keep T within the table and every slot that
//   can come on screen filled.
// - A slot without a picture (its building failed) paints nothing: the
//   last picture stays on screen.
// - The destructor deletes every picture in the table, whatever the counts
//   say: a configuration refused after reading may hold counts that do not
//   describe the table.
// - s_bMuteNext is shared by the whole process and begins TRUE; tests that
//   run several animations in one process set it back themselves.
#pragma once

#include "launcher/LaunchConfig.h"
#include "platform/window/View.h"

class CNewDib;

const UINT IDT_ANIMATE = 102;

extern const char* const PAK_ERROR_TEXT;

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

    // Silences every second advance of a button animation.
    static BOOL s_bMuteNext;

    // Slots filled from the pak file: I + N * F.
    int GetSlotCount() const;
    // Introduction over and no button chosen: clicks and keys count.
    BOOL IsWaiting() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnTimer(UINT nIDEvent) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnDestroy() override;

private:
    // Starts button k's animation, as an accepted click does.
    void ChooseButton(int k);
};
