// What the hand-off will start for a program line, and how, worked out
// before anything is started: the same plan drives the hand-off, brino-check
// and a dry run. The line is split as ProgramLine.h says.
//
// Kinds (named as brino-check prints them):
// - "program": a native program, started itself with its file name as
//   argv[0], as a program started from its own disc expects;
// - "windows-program": on POSIX systems, a Windows program started as
//   `WINE FILE` (Wine: the program BRINO_WINE names, else `wine` along
//   PATH);
// - "document": anything else found, opened with the desktop's default
//   application (POSIX: `OPENER FILE`, the opener being the program
//   BRINO_OPEN names, else `xdg-open` along PATH; Windows: the shell);
// - "link": a line beginning with http://, https:// or mailto: (any case),
//   opened as it stands with the default application; no split, no change
//   of directory.
//
// Decisions:
// - FILE handed to Wine or the opener is the file's absolute host path, one
//   argument, so it never reads as an option of the program that gets it;
//   a link starts with its scheme, so it cannot either.
// - Wine and the opener are looked for along PATH only (absolute entries),
//   never in the data's directories, so the data cannot stand in for them.
// - Everything starts in the directory the split entered (the launcher's
//   own when there is none or it cannot be entered): programs on a disc
//   find their files relative to their own folder.
#pragma once

#include <string>
#include <vector>

struct StartPlan {
    enum Kind { kProgram, kWindowsProgram, kDocument, kLink };

    Kind kind = kProgram;
    std::string path;      // the host path found, the link itself, or empty
    std::string directory; // host directory it starts in; empty for a link
    std::string lookedFor; // absolute host path the file was looked for at
    std::string with;      // Wine or the opener that starts it, or empty
    std::string problem;   // why it cannot start, in a few plain words, or empty
    // With a problem of the file itself: ENOENT when nothing is there,
    // EACCES when what is there cannot be started (not allowed to run, a
    // directory), ENAMETOOLONG when the split refused the name; 0 otherwise.
    int nFileError = 0;
    // The split or the change of directory failed: the launcher shows "Path
    // error in txt file" (it still starts the file when the directory alone
    // failed). Says what failed, or empty.
    std::string pathError;
    // The split refused the line (ProgramLine.h): nothing is started.
    bool bSplitRefused = false;
    // The line's parts as split: the directory entered (empty for none) and
    // the file name; both empty for a link or a refused line.
    std::string lineDirectory;
    std::string lineFile;

    // How it is started: `exec` with `argv` in `directory`, or, with
    // bShellOpen, `path` handed to the shell's open.
    std::string exec;
    std::vector<std::string> argv;
    bool bShellOpen = false;
};

// "program", "windows-program", "document" or "link".
const char* StartKindName(StartPlan::Kind kind);

// Whether the line is a link: http://, https:// or mailto: at its start,
// in any case.
bool IsLink(const char* pszProgram);

// The plan for a link line.
StartPlan PlanLinkStart(const char* pszLink);

// The plan for `pszFile`, the file-name part of a program line, from the
// current directory: the file found as the hand-off finds it (the DOS path
// resolved, then a bare name along PATH), judged, and its starter found.
StartPlan PlanFileStart(const char* pszFile);

// Where PlanStart leaves the current directory: the hand-off stays in the
// directory the line entered, since the program starts there; a check goes
// back to where it was.
enum class AfterPlan { kStayInProgramDirectory, kReturnToDataDirectory };

// The plan for a whole program line from the current directory: a link, or
// the split, the directory entered, and PlanFileStart there.
StartPlan PlanStart(const char* pszProgram, AfterPlan after = AfterPlan::kReturnToDataDirectory);

// Why a planned start failed when it was carried out, from its errno.
std::string StartFailure(const StartPlan& plan, int err);

// "KIND PATH in DIRECTORY" ("in -" for a link): one line for a dry run.
std::string DescribeStart(const StartPlan& plan);
