// The application object and the program's entry into the framework.
//
// Decisions:
// - The application's name, the caption of every message box given none, is
//   the name passed to the constructor or, when that is NULL, the running
//   executable's file name without its extension.
// - AfxWinMain runs InitInstance; FALSE ends the program at once with the
//   ExitInstance code, TRUE runs the message loop until the quit request.
//   The exit code is the one given to AfxPostQuitMessage, 0 when none was.
// - One application object per process; the last one constructed is the
//   current one until it is destroyed.
#pragma once

#include "platform/window/Wnd.h"

#include <string>

class CWinApp : public CObject {
public:
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();

    BOOL Enable3dControlsStatic() { return TRUE; }
    // Counts modal windows in progress; FALSE marks the start of one.
    void EnableModeless(BOOL bEnable);
    BOOL ModelessEnabled() const { return m_nModalDepth == 0; }

    LPCTSTR m_pszAppName;
    CWnd* m_pMainWnd;

private:
    std::string m_strAppName;
    int m_nModalDepth;
};

CWinApp* AfxGetApp();
// The application's name; the executable's name without its extension when
// no application object exists.
LPCTSTR AfxGetAppName();
// A message box captioned with the application's name, owned by the active
// window.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK);
// Asks the message loops to end; `nExitCode` becomes the program's status.
void AfxPostQuitMessage(int nExitCode);
// The framework's entry: InitInstance, then the loop or the exit.
int AfxWinMain();
