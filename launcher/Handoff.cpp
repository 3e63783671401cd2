#include "launcher/Handoff.h"

#include "launcher/DiscStart.h"
#include "launcher/HandoffStart.h"
#include "launcher/core/LaunchMessages.h"
#include "launcher/core/StartPlan.h"
#include "platform/window/FrameWnd.h"

#include <cerrno>
#include <string>

namespace {

// From a disc image read in place, the disc is made real before a file on
// it starts (DiscStart.h). False when that failed: the box has said so.
bool DiscReady(CWnd* pView, const char* pszProgram, const LaunchSession& session,
               const std::function<void(double)>& progress) {
    if (session.bDryRun || !DiscReadInPlace())
        return true;
    // Only for a start that would go ahead: a line naming nothing on the
    // disc gets its message from the image as it is.
    const StartPlan look = PlanStart(pszProgram);
    if (look.bSplitRefused || !look.problem.empty() || look.kind == StartPlan::kLink)
        return true;
    std::string error;
    if (MakeDiscReal(session.discCacheDir, progress, &error))
        return true;
    const std::string text = std::string(CANNOT_START_TEXT) + " " + pszProgram + ": " + error;
    pView->MessageBox(text.c_str(), NULL, MB_OK);
    return false;
}

} // namespace

void HandOffToProgram(CWnd* pView, const char* pszProgram, LaunchSession& session,
                      const std::function<void(double)>& progress) {
    if (!DiscReady(pView, pszProgram, session, progress)) {
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->SendMessage(WM_CLOSE, 0, 0);
        return;
    }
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
