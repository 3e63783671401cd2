// What the window classes ask of the application object: its name, the
// caption of message boxes given none, and its main window, the owner of
// message boxes given no parent. The application object is built on the
// window classes, so it registers its answers here when it is constructed
// and the window classes never include it.
//
// Decisions:
// - With no answers registered the name is the running executable's file
//   name without its extension, and there is no main window.
// - The application-level message box lives here, below both: AfxMessageBox
//   and the window procedure's report of an escaped exception show the same
//   box, captioned with the name, owned by the active window.
#pragma once

#include "platform/window/WindowTypes.h"

class CWnd;

struct AppService {
    LPCTSTR (*appName)();
    CWnd* (*mainWnd)();
};

// Registers the application object's answers; NULL removes them. The table
// must outlive its registration.
void AfxSetAppService(const AppService* pService);
// The running executable's file name without its extension.
LPCTSTR AfxModuleAppName();
// The registered name, or AfxModuleAppName() when none is registered.
LPCTSTR AfxAppServiceName();
// The registered main window, NULL when none is registered or none is set.
CWnd* AfxAppServiceMainWnd();
// A message box captioned with the application's name, owned by the active
// window.
int AfxAppServiceMessageBox(LPCTSTR lpszText, UINT nType);
