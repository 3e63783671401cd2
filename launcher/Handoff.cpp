#include "launcher/Handoff.h"

#include "launcher/HandoffStart.h"
#include "launcher/core/LaunchMessages.h"
#include "launcher/core/StartPlan.h"
#include "platform/window/FrameWnd.h"

#include <cerrno>
#include <string>

void HandOffToProgram(CWnd* pView, const char* pszProgram, LaunchSession& session) {
    // The program starts in the directory its line enters.
    StartPlan plan = PlanStart(pszProgram, AfterPlan::kStayInProgramDirectory);
    if (!plan.pathError.empty())
        pView->MessageBox(PATH_ERROR_TEXT, NULL, MB_OK);
    if (session.bDryRun) {
        // The same finding the real run would show, never "would start".
        if (plan.problem.empty()) {
            PrintDryRun(plan);
        } else {
            PrintDryRunFailure(plan.problem);
            session.bDryRunFailed = true;
        }
    } else if (!plan.bSplitRefused) {
        if (plan.problem.empty() && !StartPlanned(plan))
            plan.problem = StartFailure(plan, errno);
        if (!plan.problem.empty()) {
            std::string text =
                std::string(CANNOT_START_TEXT) + " " + pszProgram + ": " + plan.problem;
            pView->MessageBox(text.c_str(), NULL, MB_OK);
        }
    }
    if (CFrameWnd* pFrame = pView->GetParentFrame())
        pFrame->SendMessage(WM_CLOSE, 0, 0);
}
