// The application object: its whole life is one modal run of the main
// frame, after which it declines the message loop so that the program ends.
// main() hands it the display the command line asked for.
#pragma once

#include "platform/window/WinApp.h"

class CBrinoApp : public CWinApp {
public:
    CBrinoApp();
    ~CBrinoApp() override;

    // Runs the launcher's frame modally; always FALSE.
    BOOL InitInstance() override;

    // The frame's scale (0: automatic) and full screen.
    int m_nScale = 0;
    BOOL m_bFullScreen = FALSE;
};

extern CBrinoApp theApp;
