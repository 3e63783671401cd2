// The split of the program path and the hand-off itself.

#include "launcher/Handoff.h"

#include "launcher/HandoffStart.h"
#include "launcher/StartPlan.h"
#include "platform/CurrentDirectory.h"
#include "platform/window/FrameWnd.h"

#include <cerrno>
#include <cstring>
#include <string>

const char* const PATH_ERROR_TEXT = "Path error in txt file";
const char* const CANNOT_START_TEXT = "Cannot start";

int LengthToDot(const char* pszPath) {
    const char* pDot = std::strchr(pszPath, '.');
    return static_cast<int>(pDot != NULL ? pDot - pszPath : std::strlen(pszPath));
}

BOOL SplitProgramPath(const char* pszProgram, char* pszDir, char* pszFile, BOOL* pbHasDir) {
    // Back from the first dot (or the end) to the backslash before it; the
    // search stops at the start of the path.
    int n = LengthToDot(pszProgram);
    while (n >= 0 && pszProgram[n] != '\\')
        --n;
    const char* pszName = n >= 0 ? pszProgram + n + 1 : pszProgram;
    if (std::strlen(pszName) >= static_cast<size_t>(kHandoffFileSize) || n >= kHandoffDirSize)
        return FALSE;
    *pbHasDir = n >= 0;
    int nDir = n >= 0 ? n : 0;
    std::memcpy(pszDir, pszProgram, nDir);
    pszDir[nDir] = '\0';
    std::strcpy(pszFile, pszName);
    return TRUE;
}

void HandOffToProgram(CWnd* pView, const char* pszProgram) {
    StartPlan plan;
    bool bPlanned = true;
    if (IsLink(pszProgram)) {
        plan = PlanLinkStart(pszProgram);
    } else {
        char szDir[kHandoffDirSize];
        char szFile[kHandoffFileSize];
        BOOL bHasDir = FALSE;
        if (!SplitProgramPath(pszProgram, szDir, szFile, &bHasDir)) {
            pView->MessageBox(PATH_ERROR_TEXT, NULL, MB_OK);
            bPlanned = false;
            plan.problem = "file name too long";
        } else {
            if (bHasDir && _chdir(szDir) != 0)
                pView->MessageBox(PATH_ERROR_TEXT, NULL, MB_OK);
            plan = PlanFileStart(szFile);
        }
    }
    if (IsHandoffDryRun()) {
        // The same finding the real run would show, never "would start".
        if (plan.problem.empty())
            PrintDryRun(plan);
        else
            PrintDryRunFailure(plan.problem);
    } else if (bPlanned) {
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
