// The hand-off's start, real or described.

#include "launcher/HandoffStart.h"

#include "launcher/WineDiscDrive.h"

#include "platform/PrintableText.h"
#include "platform/window/Backend.h"

#include <cstdio>

bool StartPlanned(const StartPlan& plan) {
    Backend& desktop = AfxGetBackend();
    std::vector<std::string> argv = plan.argv;
    if (plan.kind == StartPlan::kWindowsProgram) {
        // From a disc image: the program finds its CD as a drive.
        std::string note;
        argv = WineDiscArgv(plan, &note);
        if (!note.empty())
            std::fprintf(stderr, "brino: %s\n", note.c_str());
    }
    intptr_t result =
        plan.bShellOpen ? desktop.OpenDocument(plan.path) : desktop.StartProcess(plan.exec, argv);
    return result >= 0;
}

void PrintDryRun(const StartPlan& plan) {
    StartPlan described = plan;
    if (described.path.empty())
        described.path = plan.lookedFor;
    // The path comes from the configuration: printed, never obeyed.
    std::printf("would start: %s\n", PrintableText(DescribeStart(described)).c_str());
    std::fflush(stdout);
}

void PrintDryRunFailure(const std::string& reason) {
    std::printf("cannot start: %s\n", reason.c_str());
    std::fflush(stdout);
}
