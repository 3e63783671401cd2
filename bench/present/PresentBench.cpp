// A tick of the launcher as the window layer runs it, on the headless
// desktop: a view 640x480 inside its frame's sunken edge paints an 8-bit
// drawn frame (BenchFrames.h) exactly as the launcher's view does (palette,
// memory context, one BitBlt), and the frame's surface is presented.
//   BM_PaintAndPresent/N   one tick at scale N (1 to 4): invalidate, paint,
//                          and present, the picture enlarged N times (at 3,
//                          640x480 becomes 1920x1440) into the desktop's
//                          buffer
//   BM_CreateFromPackedDIB one frame's picture built from its packed DIB
// The "allocs" counter is heap allocations per iteration.
#include "bench/pak/BenchFrames.h"
#include "image/Newdib.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/RuntimeClass.h"
#include "platform/window/View.h"
#include "platform/window/WindowManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<long> g_allocs{0};
} // namespace

void* operator new(size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

// The packed DIB of drawn frame `index`: the BMP image less its file header.
HGLOBAL PackedFrame(int index) {
    const std::vector<uint8_t> bmp = benchframes::FrameBmp(index);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bmp.size() - 14);
    std::memcpy(GlobalLock(h), bmp.data() + 14, bmp.size() - 14);
    GlobalUnlock(h);
    return h;
}

CNewDib* g_pDib = NULL;

// Paints as the launcher's view does.
class TickView : public CView {
    DECLARE_DYNCREATE(TickView)
protected:
    void OnDraw(CDC* pDC) override {
        if (CPalette* pPalette = g_pDib->GetPalette()) {
            pDC->SelectPalette(pPalette, FALSE);
            pDC->RealizePalette();
        }
        CDC memDC;
        if (!memDC.CreateCompatibleDC(pDC))
            return;
        CBitmap* pOld = memDC.SelectObject(CBitmap::FromHandle(g_pDib->GetHBitmap()));
        pDC->BitBlt(0, 0, benchframes::kWidth, benchframes::kHeight, &memDC, 0, 0, SRCCOPY);
        if (pOld != NULL)
            memDC.SelectObject(pOld);
    }
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};
IMPLEMENT_DYNCREATE(TickView, CView)

class Host : public CFrameWnd {
public:
    CWnd* m_pView = NULL;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(TickView);
        context.m_pCurrentFrame = this;
        m_pView = CreateView(&context, AFX_IDW_PANE_FIRST);
        return m_pView != NULL;
    }
    void PostNcDestroy() override {}
};

// Dispatches what the loop would: the paints, then the present.
void Pump() {
    WindowManager& mgr = WindowManager::Get();
    MSG msg;
    while (mgr.Peek(&msg, true) && msg.message == WM_PAINT)
        mgr.Dispatch(msg);
}

void BM_PaintAndPresent(benchmark::State& state) {
    HeadlessBackend desktop;
    desktop.KeepPresentHistory(false);
    AfxSetBackend(&desktop);
    WindowManager::Get().Reset();
    CNewDib dib;
    HGLOBAL h = PackedFrame(3);
    dib.CreateFromPackedDIB(h, DIB_RGB_COLORS);
    GlobalFree(h);
    g_pDib = &dib;
    {
        Host host;
        const int n = static_cast<int>(state.range(0));
        WindowScale scale;
        scale.nScale = n;
        host.SetWindowScale(scale);
        // The view's client area is the picture, inside a 2-pixel edge; the
        // desktop's client area is that enlarged n times.
        host.Create(NULL, "", WS_VISIBLE | WS_CAPTION,
                    CRect(0, 0, n * benchframes::kWidth + 6, n * benchframes::kHeight + 24));
        Pump();
        for (int i = 0; i < 10; ++i) { // settle: buffers sized, records made
            host.m_pView->Invalidate(TRUE);
            Pump();
        }
        const long before = g_allocs;
        for (auto _ : state) {
            host.m_pView->Invalidate(TRUE);
            Pump();
        }
        state.counters["allocs"] =
            benchmark::Counter(double(g_allocs - before), benchmark::Counter::kAvgIterations);
        host.CWnd::DestroyWindow();
    }
    g_pDib = NULL;
    AfxSetBackend(NULL);
    WindowManager::Get().Reset();
}
BENCHMARK(BM_PaintAndPresent)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_CreateFromPackedDIB(benchmark::State& state) {
    HGLOBAL h = PackedFrame(5);
    for (auto _ : state) {
        CNewDib dib;
        benchmark::DoNotOptimize(dib.CreateFromPackedDIB(h, DIB_RGB_COLORS));
    }
    GlobalFree(h);
    state.SetBytesProcessed(int64_t(state.iterations()) * benchframes::kWidth *
                            benchframes::kHeight);
}
BENCHMARK(BM_CreateFromPackedDIB)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
