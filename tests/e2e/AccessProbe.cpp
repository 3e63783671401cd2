// A window for the screen-reader scenarios on the real desktop: a 320 x 240
// picture with two buttons, "Setup" and "Manual", published as its
// accessible tree exactly as a launcher screen publishes its own. A press
// (through the tree, or a click in a button's area) announces "Starting
// NAME", starts the program named on the command line with the button's
// name as its argument, and closes; with "box" it first shows a message box.
//
//     brino_access_probe PROGRAM [box]
#include "platform/desktop/BackendFactory.h"
#include "platform/window/Accessible.h"
#include "platform/window/PaintDC.h"
#include "platform/window/WinApp.h"
#include "platform/window/WindowManager.h"
#include "platform/window/Wnd.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kNames[] = {"Setup", "Manual"};
const RECT kAreas[] = {{20, 180, 140, 230}, {180, 180, 300, 230}};

class ProbeWnd : public CWnd {
public:
    std::string program;
    bool bBox = false;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override {
        if (CWnd::OnCreate(lpcs) == -1)
            return -1;
        std::vector<AccessibleItem> items;
        for (int k = 0; k < 2; ++k)
            items.push_back(AccessibleItem{kNames[k], kAreas[k]});
        AfxPublishAccessible(this, "Access probe", items, [this](int k) { Press(k); });
        AfxSetAccessibleFocus(this, 0);
        return 0;
    }
    void OnPaint() override {
        CPaintDC dc(this);
        int cx = 0, cy = 0, pitch = 0;
        if (DWORD* p = WindowManager::Get().PaintPixels(m_hWnd, &cx, &cy, &pitch))
            for (int y = 0; y < cy; ++y)
                for (int x = 0; x < cx; ++x)
                    p[y * pitch + x] = y >= 180 ? 0x3060C0 : 0x20A040;
    }
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override {
        for (int k = 0; k < 2; ++k)
            if (kAreas[k].left <= point.x && point.x <= kAreas[k].right &&
                kAreas[k].top <= point.y && point.y <= kAreas[k].bottom) {
                Press(k);
                return;
            }
        CWnd::OnLButtonDown(nFlags, point);
    }

private:
    void Press(int k) {
        AfxAnnounce(this, std::string("Starting ") + kNames[k]);
        if (bBox)
            AfxMessageBox("Insert the second disc.", MB_OK);
        AfxGetBackend().StartProcess(program, {program, kNames[k]});
        AfxPostQuitMessage(0);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: brino_access_probe PROGRAM [box]\n");
        return 2;
    }
    // The build's real desktop: SDL on Linux, the native one on Windows.
    std::unique_ptr<Backend> backend = CreateBackend(BackendNames().front());
    if (!backend) {
        std::fprintf(stderr, "brino_access_probe: no desktop\n");
        return 1;
    }
    AfxSetBackend(backend.get());
    int status = 0;
    {
        ProbeWnd wnd;
        wnd.program = argv[1];
        wnd.bBox = argc > 2 && std::string(argv[2]) == "box";
        if (!wnd.CreateEx(0, NULL, "Access probe", WS_POPUP | WS_VISIBLE, 100, 100, 320, 240, NULL,
                          0)) {
            std::fprintf(stderr, "brino_access_probe: no window\n");
            status = 1;
        } else {
            MSG msg;
            while (WindowManager::Get().Get(&msg))
                WindowManager::Get().Dispatch(msg);
            if (wnd.m_hWnd != NULL)
                wnd.DestroyWindow();
        }
    }
    AfxSetBackend(NULL);
    return status;
}
