// The application object, its name (from the running executable's path
// when none is given), the application-level message box and the framework's entry.

#include "platform/window/WinApp.h"

#include "platform/window/AppService.h"
#include "platform/window/WindowManager.h"

namespace {

// Holds the pointer to the current application object and answers for its name and main window
// through the application service. The constructor sets both pointer and service and the
// destructor clears them, so an object must exist before AfxWinMain, which returns -1 without one.
CWinApp* g_pApp = NULL;

// The current application object's answers to the window classes.
LPCTSTR CurrentAppName() {
    return g_pApp->m_pszAppName;
}

CWnd* CurrentMainWnd() {
    return g_pApp->m_pMainWnd;
}

const AppService kCurrentApp = {CurrentAppName, CurrentMainWnd};

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(NULL), m_pMainWnd(NULL),
      m_strAppName(lpszAppName ? lpszAppName : AfxModuleAppName()), m_nModalDepth(0) {
    // Points into m_strAppName, so it holds only as long as that string is neither changed nor
    // destroyed.
    m_pszAppName = m_strAppName.c_str();
    g_pApp = this;
    AfxSetAppService(&kCurrentApp);
}

CWinApp::~CWinApp() {
    // If a later object has taken over, its pointer and service must stay.
    if (g_pApp == this) {
        g_pApp = NULL;
        AfxSetAppService(NULL);
    }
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
    // Calls nest: two FALSE and one TRUE leave the depth at 1, still modal. A surplus TRUE stops
    // at 0.
    if (!bEnable)
        ++m_nModalDepth;
    else if (m_nModalDepth > 0)
        --m_nModalDepth;
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

LPCTSTR AfxGetAppName() {
    return AfxAppServiceName();
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType) {
    return AfxAppServiceMessageBox(lpszText, nType);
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
