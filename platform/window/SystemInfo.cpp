// System metrics and the work area from the backend; the client edge is
// always two pixels.

#include "platform/window/SystemInfo.h"

#include "platform/window/Backend.h"

#include <cstdlib>

// Each query goes to the installed backend at the time of the call and no answer is kept here, so
// only the environment override and the fixed edge width are decided locally.
int GetSystemMetrics(int nIndex) {
    Backend& b = AfxGetBackend();
    switch (nIndex) {
    case SM_CXSCREEN: {
        RECT r = b.ScreenRect();
        return r.right - r.left;
    }
    case SM_CYSCREEN: {
        RECT r = b.ScreenRect();
        return r.bottom - r.top;
    }
    case SM_CXDLGFRAME:
        return b.GetFrameMetrics().cxDlgFrame;
    case SM_CYDLGFRAME:
        return b.GetFrameMetrics().cyDlgFrame;
    case SM_CYCAPTION:
        return b.GetFrameMetrics().cyCaption;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    default:
        return 0;
    }
}

double GetDisplayScaleFactor() {
    if (const char* psz = std::getenv("BRINO_DISPLAY_SCALE")) {
        char* end = NULL;
        double d = std::strtod(psz, &end);
        // The whole text must be a number that is not negative: "1.5" is taken, while "1.5x" and
        // "-1" fall through to the backend. Zero passes too, and reads as a display that does not
        // say.
        if (end != psz && *end == '\0' && d >= 0.0)
            return d;
    }
    return AfxGetBackend().DisplayScaleFactor();
}

BOOL SystemParametersInfo(UINT uiAction, UINT, LPVOID pvParam, UINT) {
    if (uiAction != SPI_GETWORKAREA || pvParam == NULL)
        return FALSE;
    *static_cast<RECT*>(pvParam) = AfxGetBackend().WorkArea();
    return TRUE;
}
