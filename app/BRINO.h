// The application object: its whole life is one modal run of the main
// frame, after which it declines the message loop so that the program ends.
#pragma once

#include "platform/window/WinApp.h"

class CBrinoApp : public CWinApp {
public:
    CBrinoApp();
    ~CBrinoApp() override;

    // Runs the launcher's frame modally; always FALSE.
    BOOL InitInstance() override;
};

extern CBrinoApp theApp;
