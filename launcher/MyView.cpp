// CMyView: its handlers feed the core and carry out what it returns.

#include "launcher/MyView.h"

#include "image/Newdib.h"
#include "launcher/Handoff.h"
#include "launcher/LaunchKeys.h"
#include "launcher/LaunchSessionHost.h"
#include "launcher/core/FocusRing.h"
#include "launcher/core/FrameTable.h"
#include "launcher/core/LaunchMessages.h"
#include "launcher/core/LoadProblem.h"
#include "launcher/core/SoundBudget.h"
#include "launcher/core/UserLanguage.h"
#include "platform/window/Accessible.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/MessageReport.h"
#include "platform/window/Sound.h"

#include <string>

// Runs the launcher screen as a shell around the animation core. Creation reads the configuration,
// loads the pictures and publishes the buttons, in that order, and a failure in the first two ends
// it. After that, paints, timer ticks, clicks, keys and screen reader presses go through Feed,
// which lends the view's members to the core as an AnimationState, and Carry performs the step
// that comes back. Drawing reads the same members, so a step changes the screen by changing them
// and invalidating.
IMPLEMENT_DYNCREATE(CMyView, CView)

namespace {

// The reading's messages go to the view's message boxes.
class ViewMessageSink : public ConfigMessageSink {
public:
    explicit ViewMessageSink(CWnd* pView) : m_pView(pView) {}
    void ShowMessage(const char* lpszText) override { m_pView->MessageBox(lpszText, NULL, MB_OK); }

private:
    CWnd* m_pView;
};

} // namespace

// The empty initialiser nulls every entry of m_apDib, which the destructor depends on when loading
// stopped early or never began. m_pSession starts at the view's own session, so it is valid before
// OnCreate looks for a host.
CMyView::CMyView()
    : m_nFrame(-1), m_nSelected(-1), m_nTimer(0), m_apDib(), m_bMuteNext(TRUE), m_nFocus(-1),
      m_bFocusShown(FALSE), m_nUnpacked(-1), m_animation(*this), m_pSession(&m_ownSession) {}

CMyView::~CMyView() {
    for (CNewDib*& pDib : m_apDib) {
        delete pDib;
        pDib = NULL;
    }
}

int CMyView::GetSlotCount() const {
    return FrameSlotCount(*this);
}

int CMyView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_nFrame = -1;
    m_nSelected = -1;
    // A cross-cast: the frame class need not be related to CLaunchSessionHost. When it is not one,
    // the cast gives NULL and the default session stays. The host's session is borrowed, not
    // copied, so changes such as bDryRunFailed reach the frame.
    if (CLaunchSessionHost* pHost = dynamic_cast<CLaunchSessionHost*>(GetParentFrame()))
        m_pSession = &pHost->GetLaunchSession();

    // A file that cannot be opened throws; the window procedure catches it
    // and the creation fails without a message.
    ViewMessageSink sink(this);
    std::vector<std::string> problems;
    BOOL bWellFormed = ReadViewConfig(INI_FILE, *this, sink, &problems);
    // The limits are checked only on a well-formed configuration, since the || stops at the first
    // failure. Both checks add to the same list of problems.
    if (!bWellFormed || !ConfigWithinLimits(*this, &problems)) {
        CMessageDetail detail(JoinProblems(problems));
        MessageBox(INI_ERROR_TEXT, NULL, MB_OK);
        return -1;
    }
    if (!LoadFrames())
        return -1;
    PublishButtons();
    return 0;
}

void CMyView::PublishButtons() {
    m_names = LoadScreenNames(*this, ChosenLanguages(m_pSession->languages));
    std::vector<AccessibleItem> items;
    // Bounded by both counts, so the published index k is at once the index into m_aButtons and
    // the one Press receives.
    for (int k = 0; k < m_nButtons && k < static_cast<int>(m_names.buttons.size()); ++k) {
        AccessibleItem item;
        item.name = m_names.buttons[k].name;
        // Where the focus ring goes; a button without a place is still
        // offered (a press or a digit reaches it), at no place.
        const FocusAreas areas{m_aButtons[k].rcArea1, m_aButtons[k].rcArea2};
        if (!FocusPlace(areas, m_cxPicture, m_cyPicture, &item.rcItem))
            item.rcItem = RECT{0, 0, -1, -1};
        items.push_back(item);
    }
    // A press takes the same route through Feed as a click, so its timer, sound and hand-off are
    // carried out alike. The callback holds this view's pointer and must not be called after the
    // view is gone.
    AfxPublishAccessible(this, m_names.title, items, [this](int k) {
        Feed([this, k](AnimationState& state) { return m_animation.Press(state, k); });
    });
}

BOOL CMyView::LoadFrames() {
    const int nSlots = GetSlotCount();
    // The sounds' sizes go into the same budget as the pictures, so both loading calls below judge
    // them together.
    const SoundSizes sounds = AddUpSoundSizes(*this);
    FrameBudget budget;
    budget.nBudget = m_pSession->PictureBudget();
    budget.soundBytes = sounds.bytes;
    budget.nSounds = sounds.nSounds;
    // Over the budget, the view refuses before decoding anything instead of
    // filling the machine.
    uint64_t total = 0;
    const std::string refused = CheckDeclaredSizes(m_szPakFile, nSlots, budget, &total);
    if (!refused.empty()) {
        CMessageDetail detail(refused);
        MessageBox(PAK_ERROR_TEXT, NULL, MB_OK);
        return FALSE;
    }
    const FrameTableResult loaded =
        LoadFrameTable(m_szPakFile, nSlots, total, budget, FrameTableMode::kStopAtFirstFailure,
                       [this](int s, HGLOBAL hDib) {
                           // The slot owns the object before the picture is built, so the
                           // destructor frees it even if building fails. The result of building is
                           // not tested here: OnDraw skips a slot whose bitmap is NULL.
                           m_apDib[s] = new CNewDib;
                           m_apDib[s]->CreateFromPackedDIB(hDib, DIB_RGB_COLORS);
                           return PictureBytes(*m_apDib[s]);
                       });
    if (loaded.Complete())
        return TRUE;
    // An incomplete load without a failed slot was stopped by the budget, so that text is used
    // instead.
    CMessageDetail detail(loaded.failures.empty() ? loaded.overBudget : loaded.failures.front());
    MessageBox(PAK_ERROR_TEXT, NULL, MB_OK);
    return FALSE;
}

void CMyView::Carry(const AnimationStep& step) {
    // Stopping comes before starting: a step that asks for both replaces the running timer, where
    // the reverse order would kill the new one.
    if (step.bStopTimer)
        KillTimer(m_nTimer);
    if (step.bStartTimer)
        m_nTimer = SetTimer(IDT_ANIMATE, step.nPeriod, NULL);
    if (step.sound == AnimationStep::kIntroSound)
        sndPlaySound(m_szIntroSound, SND_ASYNC);
    else if (step.sound == AnimationStep::kButtonSound)
        sndPlaySound(m_szButtonSound, SND_ASYNC);
    if (step.bShow || step.bFocusMoved)
        Invalidate(TRUE);
    if (step.bFocusMoved)
        AfxSetAccessibleFocus(this, m_nFocus);
    if (step.nChosen >= 0 && step.nChosen < static_cast<int>(m_names.buttons.size()))
        AfxAnnounce(this, "Starting " + m_names.buttons[step.nChosen].name);
    // m_nSelected already holds the core's choice, because Feed stores the state before calling
    // Carry. The call returns only after the frame has handled WM_CLOSE, which is sent, not
    // posted.
    if (step.bHandOff)
        HandOffToProgram(this, m_aButtons[m_nSelected].szProgram, *m_pSession,
                         [this](double fraction) { ShowUnpacking(fraction); });
    // Posted, so the handler that led here finishes before the frame closes.
    if (step.bClose) {
        // As the close box: the frame's close handling, nothing started.
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->PostMessage(WM_CLOSE, 0, 0);
    }
}

template <class Input> void CMyView::Feed(Input input) {
    // The animation's state is the view's members: fed to the core and
    // taken back.
    AnimationState state;
    state.nFrame = m_nFrame;
    state.nSelected = m_nSelected;
    state.bMuteNext = m_bMuteNext != FALSE;
    state.nFocus = m_nFocus;
    state.bFocusShown = m_bFocusShown != FALSE;
    const AnimationStep step = input(state);
    m_nFrame = state.nFrame;
    m_nSelected = state.nSelected;
    m_bMuteNext = state.bMuteNext ? TRUE : FALSE;
    m_nFocus = state.nFocus;
    m_bFocusShown = state.bFocusShown ? TRUE : FALSE;
    // Must stay last. Carry reads m_nSelected and m_nFocus, and a paint during the hand-off reads
    // m_nFrame, so they need the new values by now.
    Carry(step);
}

void CMyView::OnDraw(CDC* pDC) {
    // The first paint starts the animation.
    if (m_nFrame == -1)
        Feed([this](AnimationState& state) { return m_animation.FirstPaint(state); });
    // Read after the first-paint step, so this same paint shows the frame that step selected.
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
    // The bitmap belongs to the CNewDib, and GDI cannot delete a bitmap while it is selected into
    // a DC, so it is released before memDC goes.
    if (pOldBitmap != NULL)
        memDC.SelectObject(pOldBitmap);
    memDC.DeleteDC();
    // Both overlays go on top of the picture, which has just covered whatever they drew in the
    // last paint.
    DrawFocusRing(pDC);
    DrawUnpacking(pDC);
}

void CMyView::ShowUnpacking(double fraction) {
    const int nUnpacked = fraction <= 0   ? 0
                          : fraction >= 1 ? 1000
                                          : static_cast<int>(fraction * 1000);
    // Progress is kept in thousandths, so 0.2504 and 0.2509 both give 250 and the second causes no
    // repaint.
    if (nUnpacked == m_nUnpacked)
        return;
    if (m_nUnpacked < 0)
        AfxAnnounce(this, "Unpacking the disc");
    m_nUnpacked = nUnpacked;
    // Painted now: the unpacking holds the loop until it ends.
    Invalidate(FALSE);
    UpdateWindow();
}

void CMyView::DrawUnpacking(CDC* pDC) const {
    if (m_nUnpacked < 0)
        return;
    int cx = 0, cy = 0;
    GetShownSize(&cx, &cy);
    const int nHeight = cy < 4 ? cy : 4;
    // Widened to 64 bits before multiplying. With cx 640 and 250 thousandths done, 160 columns
    // turn white and the other 480 black.
    const int nDone = static_cast<int>(static_cast<int64_t>(cx) * m_nUnpacked / 1000);
    pDC->BitBlt(0, cy - nHeight, nDone, nHeight, NULL, 0, 0, WHITENESS);
    pDC->BitBlt(nDone, cy - nHeight, cx - nDone, nHeight, NULL, 0, 0, BLACKNESS);
}

void CMyView::GetShownSize(int* pcx, int* pcy) const {
    // In a window the view's edge hides the picture's last columns and rows.
    RECT rc;
    GetClientRect(&rc);
    *pcx = rc.right < m_cxPicture ? rc.right : m_cxPicture;
    *pcy = rc.bottom < m_cyPicture ? rc.bottom : m_cyPicture;
}

void CMyView::DrawFocusRing(CDC* pDC) const {
    AnimationState state;
    state.nFrame = m_nFrame;
    state.nSelected = m_nSelected;
    state.nFocus = m_nFocus;
    state.bFocusShown = m_bFocusShown != FALSE;
    if (!m_animation.ShowsFocus(state) || m_nFocus >= m_nButtons)
        return;
    int cx = 0, cy = 0;
    GetShownSize(&cx, &cy);
    const FocusAreas areas{m_aButtons[m_nFocus].rcArea1, m_aButtons[m_nFocus].rcArea2};
    // Placed within the visible part of the picture, the same size OnKeyDown hands to MoveFocus,
    // so the ring and the arrow keys agree on where buttons are.
    const FocusRing ring = FocusRingFor(areas, cx, cy);
    for (int i = 0; i < ring.nOutlines; ++i) {
        RECT strips[4];
        OutlineStrips(ring.outlines[i], strips);
        // Empty strips are skipped. WHITENESS and BLACKNESS fill without a source, hence the NULL
        // DC.
        for (const RECT& r : strips)
            if (r.right > r.left && r.bottom > r.top)
                pDC->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, NULL, 0, 0,
                            ring.outlines[i].bLight ? WHITENESS : BLACKNESS);
    }
}

BOOL CMyView::OnEraseBkgnd(CDC*) {
    // Every paint covers the picture: erasing first would only flicker.
    return TRUE;
}

void CMyView::OnTimer(UINT nIDEvent) {
    if (nIDEvent == IDT_ANIMATE)
        Feed([this](AnimationState& state) { return m_animation.Tick(state); });
    CView::OnTimer(nIDEvent);
}

BOOL CMyView::IsWaiting() const {
    AnimationState state;
    state.nFrame = m_nFrame;
    state.nSelected = m_nSelected;
    return m_animation.Phase(state) == AnimationPhase::kWaiting;
}

void CMyView::OnLButtonDown(UINT nFlags, CPoint point) {
    Feed([this, point](AnimationState& state) { return m_animation.Click(state, point); });
    CView::OnLButtonDown(nFlags, point);
}

void CMyView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // A message box is modal: no key reaches the view while one is open.
    int cx = 0, cy = 0;
    GetShownSize(&cx, &cy);
    FocusMove move;
    // A negative GetKeyState means the key is down.
    if (FocusMoveForKey(nChar, GetKeyState(VK_SHIFT) < 0, &move)) {
        Feed([&](AnimationState& state) { return m_animation.MoveFocus(state, move, cx, cy); });
    } else if (nChar == VK_RETURN || nChar == VK_SPACE) {
        Feed([this](AnimationState& state) { return m_animation.PressFocused(state); });
    } else {
        const int nButton = ButtonForKey(nChar);
        const bool bEscape = nChar == VK_ESCAPE;
        // Other keys are fed too, as button -1 without Escape; the core decides what they mean in
        // the current phase.
        Feed([&](AnimationState& state) { return m_animation.Key(state, nButton, bEscape); });
    }
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMyView::OnDestroy() {
    CView::OnDestroy();
}
