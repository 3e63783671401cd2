// The window layer's bookkeeping, one per process: the windows by handle,
// their tree, styles, rectangles and surfaces, the posted-message queue, the
// timers and the paint state, over the installed Backend. The window classes
// (CWnd and below) are built on it; nothing above platform/ uses it.
// Its definitions live in one file per concern: WindowTree.cpp (records,
// tree, rectangles), WindowMessages.cpp (queue, retrieval and dispatch),
// WindowTimers.cpp and WindowPainting.cpp; WindowGeometry.h holds the
// rectangle helpers they share.
//
// Decisions (the order of the desktop API, which callers rely on):
// - Retrieval order: posted messages (input included), then the quit
//   request, then WM_PAINT, then WM_TIMER. Paint and timer messages are made
//   only when nothing else waits; input that is due is fetched from the
//   backend before any of them.
// - Invalidate marks a window; however many calls, one WM_PAINT follows.
//   Parents come before their children, windows in creation order.
// - A timer repeats until killed; SetTimer with an id that runs replaces it
//   (new period, counted from now). Periods below 10 ms become 10 ms.
//   Missed periods are not queued up: one WM_TIMER, then the next period.
// - A window paints into its own client pixels, which keep their content
//   between paints (a paint that draws nothing leaves the last picture);
//   when the paint ends they are copied into the top-level surface, inside
//   the window's edge. A window that has no children and no siblings and
//   lies wholly inside its parents paints straight into the surface, which
//   then holds its client pixels: nothing else draws there. Before such a
//   window moves, hides, changes its frame or gets a child, its pixels are
//   taken back out of the surface. The surface is presented once no paint is pending,
//   so a frame and its view appear together, never half drawn. Parents never paint
//   over their children: that copy leaves the areas of visible children
//   alone.
// - A top-level window's surface is in the window layer's own pixels; the
//   desktop's client area shows it enlarged by the window's whole scale,
//   centred (black around it when smaller), made once per new picture as
//   it is presented (WindowScale.h). Clicks are mapped back to surface
//   pixels before the hit test; clicks beside the surface reach nobody.
// - Keys (WM_KEYDOWN) go to the window with the focus when it lies in the
//   top-level window they were pressed in, else to that top-level window.
// - A window whose WM_PAINT handler never began painting is validated after
//   it returns, so a careless handler cannot make the loop spin.
// - Exceptions escaping a handler are caught at the window procedure: during
//   WM_CREATE the creation fails (-1) without a message, during WM_PAINT the
//   window is validated, otherwise a message box says what happened and the
//   program goes on.
#pragma once

#include "platform/window/Accessible.h"
#include "platform/window/Backend.h"
#include "platform/window/WindowScale.h"
#include "platform/window/WindowTypes.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class CWnd;

struct WindowRecord {
    HWND hWnd = NULL;
    CWnd* pWnd = NULL;
    HWND hParent = NULL;
    UINT nID = 0;
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    RECT rcWindow = {0, 0, 0, 0}; // top-level: screen; child: parent's client
    std::string title;
    bool bPaint = false; // client needs WM_PAINT
    bool bErase = false; // the paint must erase first
    bool bFrame = false; // the edge around the client must be drawn
    bool bPainting = false;
    bool bDestroying = false;
    bool bEnabled = true;
    std::vector<HWND> children;
    // What the window's paints draw into: its client area's pixels, kept
    // between paints and placed into the top-level surface as each paint
    // ends.
    std::vector<DWORD> client;
    int cxClient = 0;
    int cyClient = 0;
    // Set while the client pixels live in the top-level surface, at this
    // rectangle, rather than in `client`.
    bool bInSurface = false;
    RECT rcInSurface = {0, 0, 0, 0};
    // Top-level windows only.
    BackendWindow backend = kNoBackendWindow;
    // The surface is in the window layer's pixels; the geometry says how it
    // is shown in the desktop's client area (enlarged, centred).
    WindowScale scale;
    SurfaceGeometry geometry;
    std::vector<DWORD> scaled; // the enlarged picture, when the backend lends no buffer
    std::vector<DWORD> surface;
    bool bDirty = false; // painted since last presented
    int cxSurface = 0;
    int cySurface = 0;
    // Top-level windows only: the accessible tree one of its windows
    // published (Accessible.h); hAccessible is NULL when there is none.
    HWND hAccessible = NULL;
    std::string accessibleTitle;
    std::vector<AccessibleItem> accessibleItems; // in the publisher's client pixels
    AccessiblePressFn onAccessiblePress;
};

class WindowManager {
public:
    static WindowManager& Get();

    Backend& backend() { return AfxGetBackend(); }

    // --- Windows ----------------------------------------------------------
    WindowRecord* Find(HWND hWnd);
    // Makes the record for a window being created (hidden); NULL when the
    // parent is gone or the desktop refuses a top-level window.
    HWND Add(CWnd* pWnd, const CREATESTRUCT& cs);
    // Destroys the window and its children: WM_DESTROY top down, WM_NCDESTROY
    // bottom up, then the records go.
    void Destroy(HWND hWnd);
    HWND TopLevelOf(HWND hWnd);
    // Window and client rectangles in the top-level surface's coordinates.
    RECT WindowInSurface(HWND hWnd);
    RECT ClientInSurface(HWND hWnd);
    void SetVisible(HWND hWnd, bool bVisible);
    void Move(HWND hWnd, const RECT& rcWindow);
    void FrameChanged(HWND hWnd);
    bool IsVisible(HWND hWnd); // the window and all its parents
    HWND ActiveWindow() const { return m_hActive; }
    void SetActiveWindow(HWND hWnd) { m_hActive = hWnd; }
    // The window that receives the keys pressed in its top-level window;
    // when none of that top-level window's has it, the top-level window does.
    HWND Focus() const { return m_hFocus; }
    void SetFocus(HWND hWnd) { m_hFocus = hWnd; }

    // --- Messages ---------------------------------------------------------
    LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuit(int nExitCode);
    BOOL QuitPosted() const { return m_bQuit; }
    int ExitCode() const { return m_nExitCode; }
    // Non-blocking: TRUE when a message is available (removed when bRemove).
    BOOL Peek(MSG* pMsg, bool bRemove);
    // Blocking: FALSE for WM_QUIT.
    BOOL Get(MSG* pMsg);
    LRESULT Dispatch(const MSG& msg);

    // --- Timers -----------------------------------------------------------
    UINT_PTR SetTimer(HWND hWnd, UINT_PTR nID, UINT nElapse);
    BOOL KillTimer(HWND hWnd, UINT_PTR nID);

    // --- Painting ---------------------------------------------------------
    void Invalidate(HWND hWnd, bool bErase);
    // Invalidates the window, its edge and all its descendants.
    void InvalidateTree(HWND hWnd);
    // Starts painting: clears the paint flag; TRUE when an erase is due.
    bool BeginPaint(HWND hWnd);
    // Ends painting: places the client pixels in the surface.
    void EndPaint(HWND hWnd);
    // The window's client pixels (cx * cy, top-down, no padding), sized to
    // the client area; NULL when the client area is empty.
    DWORD* ClientPixels(HWND hWnd, int* pcx, int* pcy);
    // What a paint draws into: the client pixels, or the client area's
    // rectangle of the top-level surface when the window may paint there
    // (see above); rows lie *pPitch pixels apart. NULL when empty.
    DWORD* PaintPixels(HWND hWnd, int* pcx, int* pcy, int* pPitch);
    // Fills the client pixels with the background colour.
    void FillBackground(HWND hWnd);
    // Marks the surface for presenting once no paint is pending.
    void Present(HWND hWnd);
    // Presents every surface marked by Present.
    void FlushPresents();

    // --- Assistive technology (WindowAccessible.cpp) -----------------------
    void PublishAccessible(HWND hWnd, const std::string& title,
                           const std::vector<AccessibleItem>& items, AccessiblePressFn onPress);
    void SetAccessibleFocus(HWND hWnd, int nItem);
    void Announce(HWND hWnd, const std::string& text);
    // Whether Shift was held for the key message last taken from the queue.
    bool ShiftDown() const { return m_bShiftDown; }

    // Forgets every window, message and timer (for a fresh start in tests).
    void Reset();

private:
    struct Timer {
        HWND hWnd;
        UINT_PTR nID;
        UINT nElapse;
        int64_t due;
    };

    WindowManager() = default;
    void Translate(const BackendEvent& event);
    void DrainBackend();
    bool FindPaint(HWND hWnd, HWND* phFound);
    HWND ChildAt(HWND hWnd, int x, int y);
    void DrawEdge(HWND hWnd);
    void FillSurface(HWND hWnd, const RECT& rc, DWORD colour);
    void Compose(HWND hWnd);
    // Shows a top-level window's surface through its geometry.
    void PresentSurface(WindowRecord& top);
    // Sets the surface of a top-level window for a client area of cx x cy.
    void SizeSurface(WindowRecord& rec, int cxClient, int cyClient);
    bool MayPaintInSurface(HWND hWnd);
    // Takes the pixels of the window (and its descendants) that live in the
    // surface back into their own client pixels.
    void TakeOutOfSurface(HWND hWnd);
    RECT Decorations(const WindowRecord& rec);
    int64_t NextDeadline() const;
    // Sends the top-level window's tree to the backend in its current
    // geometry; an empty one when its publisher is gone.
    void RefreshAccessible(HWND hTop);
    // Withdraws the tree `hWnd` published, if any.
    void WithdrawAccessible(HWND hWnd);
    // Runs the press handler for a kPress the queue delivered.
    void PressAccessible(HWND hTop, int nItem);

    struct Posted {
        MSG msg;
        bool bShift; // a key message: Shift was held
    };

    std::map<uintptr_t, WindowRecord> m_windows;
    std::vector<HWND> m_topLevels; // in creation order
    std::deque<Posted> m_posted;
    std::vector<Timer> m_timers;
    uintptr_t m_nextHandle = 0x100;
    HWND m_hActive = NULL;
    HWND m_hFocus = NULL;
    bool m_bQuit = false;
    int m_nExitCode = 0;
    bool m_bShiftDown = false;
};

// The window procedure entry: runs the handler with the exception policy
// above.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
