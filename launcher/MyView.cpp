// CMyView: loading the frame table, painting, the animation's ticks and
// the clicks; the state table is in MyView.h.

#include "launcher/MyView.h"

#include "image/Newdib.h"
#include "launcher/Handoff.h"
#include "launcher/LaunchKeys.h"
#include "launcher/LoadProblem.h"
#include "launcher/MemoryBudget.h"
#include "launcher/SlotLoader.h"
#include "launcher/SoundBudget.h"
#include "pak/PakReader.h"
#include "platform/WorkerThread.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/MessageReport.h"
#include "platform/window/Sound.h"

#include <string>

IMPLEMENT_DYNCREATE(CMyView, CView)

const char* const PAK_ERROR_TEXT = "Error when load pak";

BOOL CMyView::s_bMuteNext = TRUE;

namespace {

// The reading's messages go to the view's message boxes.
class ViewMessageSink : public ConfigMessageSink {
public:
    explicit ViewMessageSink(CWnd* pView) : m_pView(pView) {}
    void ShowMessage(const char* lpszText) override { m_pView->MessageBox(lpszText, NULL, MB_OK); }

private:
    CWnd* m_pView;
};

// Frees a packed DIB however the loading step ends.
class PackedDibHolder {
public:
    explicit PackedDibHolder(HGLOBAL h) : m_h(h) {}
    ~PackedDibHolder() {
        if (m_h != NULL)
            GlobalFree(m_h);
    }
    PackedDibHolder(const PackedDibHolder&) = delete;
    PackedDibHolder& operator=(const PackedDibHolder&) = delete;

private:
    HGLOBAL m_h;
};

// Both edges of the area count; signed comparisons.
bool InArea(const RECT& rc, CPoint point) {
    return rc.left <= point.x && point.x <= rc.right && rc.top <= point.y && point.y <= rc.bottom;
}

} // namespace

CMyView::CMyView() : m_nFrame(-1), m_nSelected(-1), m_nTimer(0), m_apDib() {}

CMyView::~CMyView() {
    for (CNewDib*& pDib : m_apDib) {
        delete pDib;
        pDib = NULL;
    }
}

int CMyView::GetSlotCount() const {
    return m_nButtonFrames * m_nButtons + m_nIntroFrames;
}

int CMyView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_nFrame = -1;
    m_nSelected = -1;

    // A file that cannot be opened throws; the window procedure catches it
    // and the creation fails without a message.
    ViewMessageSink sink(this);
    // A malformed file or counts beyond the table: one message, and the
    // view does not run.
    std::vector<std::string> problems;
    BOOL bWellFormed = ReadViewConfig(INI_FILE, *this, sink, &problems);
    if (!bWellFormed || !ConfigWithinLimits(*this, &problems)) {
        CMessageDetail detail(JoinProblems(problems));
        MessageBox(INI_ERROR_TEXT, NULL, MB_OK);
        return -1;
    }

    // What the slots declare they decode to, and what the sounds hold,
    // before decoding any: over the budget, the view refuses at once
    // instead of filling the machine.
    const int nSlots = GetSlotCount();
    uint64_t total = 0;
    int nFailed = -1;
    if (!AddUpDecodedSizes(m_szPakFile, nSlots, &total, &nFailed)) {
        CMessageDetail detail(PakLoadProblem(m_szPakFile, static_cast<WORD>(nFailed)));
        MessageBox(PAK_ERROR_TEXT, NULL, MB_OK);
        return -1;
    }
    const SoundSizes sounds = AddUpSoundSizes(*this);
    const std::string overBudget =
        OverBudgetText(total, GetPictureBudget(), nSlots, sounds.bytes, sounds.nSounds);
    if (!overBudget.empty()) {
        // The box says what a failed load always says; its detail says why.
        CMessageDetail detail(overBudget);
        MessageBox(PAK_ERROR_TEXT, NULL, MB_OK);
        return -1;
    }
    // Several frames are decoded at once where the machine has the
    // processors; they still arrive here in slot order (SlotLoader.h).
    uint64_t built = 0;
    const uint64_t budget = GetPictureBudget();
    const SlotLoadPlan plan = PlanSlotLoading(
        nSlots, total, budget > sounds.bytes ? budget - sounds.bytes : 0, GetProcessorCount());
    const SlotLoadResult loaded = LoadSlots(m_szPakFile, nSlots, plan, [&](int s, HGLOBAL hDib) {
        PackedDibHolder holder(hDib);
        m_apDib[s] = new CNewDib;
        m_apDib[s]->CreateFromPackedDIB(hDib, DIB_RGB_COLORS);
        // A compressed picture (RLE) may make far more than its entry
        // declares: the pictures as built count against the budget too, so
        // that at most one picture more than it is ever held.
        built += PictureBytes(*m_apDib[s]);
        const std::string overBuilt =
            OverBudgetWhileBuildingText(built, budget, s + 1, nSlots, sounds.bytes);
        if (!overBuilt.empty()) {
            CMessageDetail detail(overBuilt);
            MessageBox(PAK_ERROR_TEXT, NULL, MB_OK);
            return false;
        }
        return true;
    });
    if (loaded.outcome == SlotLoadResult::kLoadFailed) {
        CMessageDetail detail(PakLoadProblem(m_szPakFile, static_cast<WORD>(loaded.nSlot)));
        MessageBox(PAK_ERROR_TEXT, NULL, MB_OK);
        return -1;
    }
    if (loaded.outcome == SlotLoadResult::kTakerStopped)
        return -1;
    return 0;
}

void CMyView::OnDraw(CDC* pDC) {
    if (m_nFrame == -1) {
        // The first paint starts the animation: slot 0 stays for the button
        // period.
        m_nTimer = SetTimer(IDT_ANIMATE, m_nButtonPeriod, NULL);
        m_nFrame = 0;
    }
    CNewDib* pDib = m_nFrame >= 0 && m_nFrame < MAX_FRAMES ? m_apDib[m_nFrame] : NULL;
    if (pDib == NULL || pDib->GetHBitmap() == NULL)
        return;
    if (CPalette* pPalette = pDib->GetPalette()) {
        pDC->SelectPalette(pPalette, FALSE);
        pDC->RealizePalette();
    }
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return;
    CBitmap* pOldBitmap = memDC.SelectObject(CBitmap::FromHandle(pDib->GetHBitmap()));
    // Unscaled, at the configured size whatever the picture's own size.
    pDC->BitBlt(0, 0, m_cxPicture, m_cyPicture, &memDC, 0, 0, SRCCOPY);
    if (pOldBitmap != NULL)
        memDC.SelectObject(pOldBitmap);
    memDC.DeleteDC();
}

BOOL CMyView::OnEraseBkgnd(CDC*) {
    // Every paint covers the picture: erasing first would only flicker.
    return TRUE;
}

void CMyView::OnTimer(UINT nIDEvent) {
    if (nIDEvent != IDT_ANIMATE) {
        CView::OnTimer(nIDEvent);
        return;
    }
    KillTimer(m_nTimer);
    if (m_nFrame < m_nIntroFrames - 1) {
        // Introduction: next frame, with its sound.
        ++m_nFrame;
        m_nTimer = SetTimer(IDT_ANIMATE, m_nIntroPeriod, NULL);
        sndPlaySound(m_szIntroSound, SND_ASYNC);
        Invalidate(TRUE);
    } else if (m_nSelected != -1) {
        if (m_nFrame < (m_nSelected + 1) * m_nButtonFrames + m_nIntroFrames - 1) {
            // Button animation: next frame, a sound on every second one.
            ++m_nFrame;
            m_nTimer = SetTimer(IDT_ANIMATE, m_nButtonPeriod, NULL);
            if (s_bMuteNext) {
                s_bMuteNext = FALSE;
            } else {
                s_bMuteNext = TRUE;
                sndPlaySound(m_szButtonSound, SND_ASYNC);
            }
            Invalidate(TRUE);
        } else {
            // The last frame has been shown for one period.
            HandOffToProgram(this, m_aButtons[m_nSelected].szProgram);
        }
    }
    // Waiting with no button chosen: the timer simply stays killed.
    CView::OnTimer(nIDEvent);
}

BOOL CMyView::IsWaiting() const {
    return m_nFrame == m_nIntroFrames - 1 && m_nSelected == -1;
}

void CMyView::ChooseButton(int k) {
    m_nSelected = k;
    m_nFrame = k * m_nButtonFrames + m_nIntroFrames;
    sndPlaySound(m_szButtonSound, SND_ASYNC);
    Invalidate(TRUE);
    // Replaces a tick still due from the introduction.
    m_nTimer = SetTimer(IDT_ANIMATE, m_nButtonPeriod, NULL);
}

void CMyView::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_nFrame == m_nIntroFrames - 1) {
        for (int k = 0; k < m_nButtons; ++k) {
            const LAUNCHBUTTON& button = m_aButtons[k];
            if (InArea(button.rcArea1, point) || InArea(button.rcArea2, point)) {
                ChooseButton(k);
                break;
            }
        }
    }
    CView::OnLButtonDown(nFlags, point);
}

void CMyView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Keys count only while the screen waits, as clicks do. A message box
    // is modal: no key reaches the view while one is open.
    if (IsWaiting()) {
        const int k = ButtonForKey(nChar);
        if (k >= 0 && k < m_nButtons) {
            ChooseButton(k);
        } else if (nChar == VK_ESCAPE) {
            // As the close box: the frame's close handling, nothing started.
            if (CFrameWnd* pFrame = GetParentFrame())
                pFrame->PostMessage(WM_CLOSE, 0, 0);
        }
    }
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMyView::OnDestroy() {
    CView::OnDestroy();
}
