// The application object: its whole life is one modal run of the main
// frame, after which it declines the message loop so that the program ends.
// main() hands it the display the command line asked for.
//
// Exit status: 0 when a program was started or the user closed the screen;
// 1 after any message box, since every box the launcher shows reports an
// error ("Error in init.txt", "Error when load pak", "Path error in txt
// file", "Cannot start ...", out of memory).
#pragma once

#include "launcher/core/LaunchSession.h"
#include "platform/window/WinApp.h"

class CBrinoApp : public CWinApp {
public:
    CBrinoApp();
    ~CBrinoApp() override;

    // Runs the launcher's frame modally; always FALSE.
    BOOL InitInstance() override;
    // 1 when a message box was shown during the run, else the framework's.
    int ExitInstance() override;

    // The frame's scale (0: automatic) and full screen.
    int m_nScale = 0;
    BOOL m_bFullScreen = FALSE;
    // The run's budget and dry run, and what the hand-off reports back.
    LaunchSession m_session;

private:
    int m_nBoxesBefore = 0;
};

extern CBrinoApp theApp;
