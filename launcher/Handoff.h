// The hand-off to the chosen program, on behalf of the view: the start plan
// for the program line (launcher/core/StartPlan.h: the split, the change of
// directory, what is started and how), its message boxes, the start itself
// (or the dry run's line) and the close of the main frame.
//
// - "Path error in txt file" when the split refuses the line (then nothing
//   starts) or its directory cannot be entered (then the file starts from
//   the launcher's own directory).
// - When nothing can be started (no such file, not allowed to run, a
//   Windows program and no Wine, no application for a document, or the
//   start itself failed), one message box says so, "Cannot start LINE:
//   REASON", before the screen closes: a silent close would look like a
//   start.
// - From a disc image read in place, the disc is made real first
//   (DiscStart.h); PROGRESS hears how far an unpack has come. When that
//   fails, "Cannot start LINE: REASON" says why.
#pragma once

#include "launcher/core/LaunchSession.h"
#include "platform/window/Wnd.h"

#include <functional>

// The whole hand-off for pszProgram, then WM_CLOSE to pView's frame. With
// the session's dry run, the start is described instead (HandoffStart.h).
void HandOffToProgram(CWnd* pView, const char* pszProgram, LaunchSession& session,
                      const std::function<void(double)>& progress = nullptr);
