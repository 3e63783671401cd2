// theApp and its InitInstance: one modal run of the main frame.

#include "app/BRINO.h"

#include "app/MyFrame.h"
#include "platform/window/MessageReport.h"

// Named after the executable: the caption of every message box.
CBrinoApp theApp;

CBrinoApp::CBrinoApp() : CWinApp(NULL) {}

CBrinoApp::~CBrinoApp() {}

BOOL CBrinoApp::InitInstance() {
    m_nBoxesBefore = AfxMessageBoxCount();
    Enable3dControlsStatic();
    CMyFrame frame(NULL, "", NULL);
    frame.SetDisplay(m_nScale, m_bFullScreen);
    frame.SetSession(&m_session);
    frame.DoModal();
    return FALSE;
}

int CBrinoApp::ExitInstance() {
    const int nCode = CWinApp::ExitInstance();
    // A dry run that found the start would fail says so by its status too.
    return AfxMessageBoxCount() > m_nBoxesBefore || m_session.bDryRunFailed ? 1 : nCode;
}
