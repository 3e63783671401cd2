// The application object, its name (from the running executable's path
// when none is given), the application-level message box and the framework's entry.

#include "platform/window/WinApp.h"

#include "platform/CodePage.h"

#include "platform/ModulePath.h"
#include "platform/window/MessageReport.h"
#include "platform/window/WindowManager.h"

namespace {

CWinApp* g_pApp = NULL;

const std::string& DefaultAppName() {
    static const std::string name = ModuleName();
    return name;
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(NULL), m_pMainWnd(NULL),
      m_strAppName(lpszAppName ? lpszAppName : DefaultAppName()), m_nModalDepth(0) {
    m_pszAppName = m_strAppName.c_str();
    g_pApp = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this)
        g_pApp = NULL;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return WindowManager::Get().ExitCode();
}

int CWinApp::Run() {
    WindowManager& mgr = WindowManager::Get();
    MSG msg;
    while (mgr.Get(&msg))
        mgr.Dispatch(msg);
    return ExitInstance();
}

void CWinApp::EnableModeless(BOOL bEnable) {
    if (!bEnable)
        ++m_nModalDepth;
    else if (m_nModalDepth > 0)
        --m_nModalDepth;
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

LPCTSTR AfxGetAppName() {
    return g_pApp != NULL ? g_pApp->m_pszAppName : DefaultAppName().c_str();
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType) {
    WindowManager& mgr = WindowManager::Get();
    WindowRecord* active = mgr.Find(mgr.ActiveWindow());
    AfxReportMessageBox(lpszText ? lpszText : "");
    return mgr.backend().ShowMessageBox(active ? active->backend : kNoBackendWindow,
                                        DataTextToHost(lpszText ? lpszText : ""), AfxGetAppName(),
                                        nType);
}

void AfxPostQuitMessage(int nExitCode) {
    WindowManager::Get().PostQuit(nExitCode);
}

int AfxWinMain() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return -1;
    if (!pApp->InitInstance())
        return pApp->ExitInstance();
    return pApp->Run();
}
