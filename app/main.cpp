// The brino program: reads the command line (CommandLine.h), changes into
// the data directory, picks the desktop to run on and enters the framework,
// which runs the application object theApp.
//
// - On Windows, a GUI program, the output goes to the console of whoever
//   started it, when its streams lead nowhere (ConsoleStreams.h).
// - Every message box's text also goes to stderr as "brino: TEXT", with
//   ": DETAIL" when the launcher knows more, so that a terminal or a script
//   sees what the user saw (control characters escaped: ErrorReport.h).
// - With no desktop to run on: "brino: cannot open a window: REASON" on
//   stderr (said by the backend table) and exit status 1.
// - Exit status (CBrinoApp): 0 when a program was started or the user
//   closed the screen, 1 after any message box; 2 for a usage mistake.
// - Whatever escapes the framework (out of memory while the window is being
//   made) is shown in a message box and ends the program with status 1.
#include "app/BRINO.h"
#include "app/CommandLine.h"
#include "app/ErrorReport.h"
#include "platform/CodePage.h"
#include "platform/ConsoleStreams.h"
#include "platform/desktop/BackendFactory.h"
#include "platform/window/MessageReport.h"
#include "platform/window/Sound.h"

#include <cstdio>
#include <iostream>
#include <new>

namespace {

void ReportOnStderr(const std::string& text, const std::string& detail) {
    std::fputs(MessageReportLine(text, detail).c_str(), stderr);
    std::fflush(stderr);
}

} // namespace

int main(int argc, char** argv) {
    AttachConsoleStreams();
    LaunchOptions options;
    EarlyExit end = ParseCommandLine(argc, argv, &options, std::cout, std::cerr);
    if (!end)
        end = EnterDataDirectory(options, std::cerr);
    if (end)
        return *end;

    AfxSetMessageReport(ReportOnStderr);
    const std::string codePageProblem = DataCodePageProblem();
    if (!codePageProblem.empty())
        std::fprintf(stderr, "brino: %s\n", codePageProblem.c_str());
    AfxMuteSounds(options.bMute);
    theApp.m_nScale = options.nScale;
    theApp.m_bFullScreen = options.bFullScreen;
    theApp.m_session.bDryRun = options.bDryRun;
    theApp.m_session.nPictureBudget = options.nMemoryLimit;
    theApp.m_session.languages = options.languages;
    theApp.m_session.discCacheDir = options.cacheDir;

    std::unique_ptr<Backend> backend = CreateDefaultBackend();
    if (!backend)
        return kExitFailed;
    AfxSetBackend(backend.get());
    int nExitCode = kExitFailed;
    try {
        nExitCode = AfxWinMain();
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Out of memory.", MB_OK);
        nExitCode = kExitFailed;
    } catch (...) {
        AfxMessageBox("Internal application error.", MB_OK);
        nExitCode = kExitFailed;
    }
    AfxSetBackend(NULL);
    return nExitCode;
}
