// The hand-off's start, real or described.

#include "launcher/HandoffStart.h"

#include "platform/PrintableText.h"
#include "platform/window/Backend.h"

#include <cstdio>

namespace {

BOOL g_bDryRun = FALSE;
BOOL g_bDryRunFailed = FALSE;

} // namespace

void SetHandoffDryRun(BOOL bDryRun) {
    g_bDryRun = bDryRun;
    g_bDryRunFailed = FALSE;
}

BOOL IsHandoffDryRun() {
    return g_bDryRun;
}

bool StartPlanned(const StartPlan& plan) {
    Backend& desktop = AfxGetBackend();
    intptr_t result = plan.bShellOpen ? desktop.OpenDocument(plan.path)
                                      : desktop.StartProcess(plan.exec, plan.argv);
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
    g_bDryRunFailed = TRUE;
    std::printf("cannot start: %s\n", reason.c_str());
    std::fflush(stdout);
}

BOOL HandoffDryRunFailed() {
    return g_bDryRunFailed;
}
