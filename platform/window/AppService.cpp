// The application object's registered answers, their fallbacks and the
// application-level message box.

#include "platform/window/AppService.h"

#include "platform/CodePage.h"
#include "platform/ModulePath.h"
#include "platform/window/MessageReport.h"
#include "platform/window/WindowManager.h"

#include <string>

namespace {

// Only the pointer is kept, so the accessors below read the table afresh on each call and a new
// registration takes effect at once.
const AppService* g_pService = NULL;

} // namespace

void AfxSetAppService(const AppService* pService) {
    g_pService = pService;
}

LPCTSTR AfxModuleAppName() {
    // Built on the first call and kept, so the returned pointer stays valid after the function
    // returns.
    static const std::string name = ModuleName();
    return name.c_str();
}

LPCTSTR AfxAppServiceName() {
    return g_pService != NULL ? g_pService->appName() : AfxModuleAppName();
}

CWnd* AfxAppServiceMainWnd() {
    return g_pService != NULL ? g_pService->mainWnd() : NULL;
}

int AfxAppServiceMessageBox(LPCTSTR lpszText, UINT nType) {
    WindowManager& mgr = WindowManager::Get();
    WindowRecord* active = mgr.Find(mgr.ActiveWindow());
    // Reported before the modal box opens, since ShowMessageBox returns only once it is answered.
    // The report gets the text unconverted; NULL becomes an empty string for both.
    AfxReportMessageBox(lpszText ? lpszText : "");
    return mgr.backend().ShowMessageBox(active ? active->backend : kNoBackendWindow,
                                        DataTextToHost(lpszText ? lpszText : ""),
                                        AfxAppServiceName(), nType);
}
