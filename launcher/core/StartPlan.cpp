// The start plan's shared part: links, the split and the directory for a
// whole line, the failure texts and the dry-run line. What finds and judges
// the file is each system's own (StartRules.h).

#include "launcher/core/StartPlan.h"

#include "launcher/core/ProgramLine.h"
#include "launcher/core/StartRules.h"
#include "platform/CurrentDirectory.h"
#include "platform/DosPath.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Kept in lower case, because StartsWithFolded() folds only the text and not the prefix.
const char* const kLinkSchemes[] = {"http://", "https://", "mailto:"};

bool StartsWithFolded(const char* psz, const char* prefix) {
    for (; *prefix != '\0'; ++psz, ++prefix) {
        char c = *psz;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // A text shorter than the prefix stops here too, its terminating null differing from the
        // prefix's character, so nothing past its end is read.
        if (c != *prefix)
            return false;
    }
    return true;
}

} // namespace

const char* StartKindName(StartPlan::Kind kind) {
    switch (kind) {
    case StartPlan::kProgram:
        return "program";
    case StartPlan::kWindowsProgram:
        return "windows-program";
    case StartPlan::kDocument:
        return "document";
    case StartPlan::kLink:
        return "link";
    }
    return "program";
}

bool IsLink(const char* pszProgram) {
    for (const char* scheme : kLinkSchemes)
        if (StartsWithFolded(pszProgram, scheme))
            return true;
    return false;
}

StartPlan PlanLinkStart(const char* pszLink) {
    StartPlan plan;
    plan.kind = StartPlan::kLink;
    plan.path = pszLink;
    ChooseLinkStarter(plan);
    return plan;
}

StartPlan PlanFileStart(const char* pszFile) {
    StartPlan plan;
    plan.directory = CurrentDirectoryPath();
    std::error_code ec;
    // The error_code form reports failure instead of throwing; the resolved path then stands in as
    // it is.
    std::filesystem::path looked = std::filesystem::absolute(ResolveDosPath(pszFile), ec);
    plan.lookedFor = ec ? ResolveDosPath(pszFile) : looked.string();
    ChooseFileStarter(plan, FindFileToStart(pszFile), pszFile);
    return plan;
}

StartPlan PlanStart(const char* pszProgram, AfterPlan after) {
    // Links go first, as the slashes in them must not be split into a directory and a file name.
    if (IsLink(pszProgram))
        return PlanLinkStart(pszProgram);
    char szDir[kHandoffDirSize];
    char szFile[kHandoffFileSize];
    BOOL bHasDir = FALSE;
    if (!SplitProgramPath(pszProgram, szDir, szFile, &bHasDir)) {
        StartPlan plan;
        // One less than the buffer size, which leaves room for the terminating null.
        plan.pathError =
            "the file name is longer than " + std::to_string(kHandoffFileSize - 1) + " characters";
        plan.problem = "file name too long";
        plan.nFileError = ENAMETOOLONG;
        plan.bSplitRefused = true;
        return plan;
    }
    // Read before the directory changes, since it is where a check returns to.
    const std::string home = CurrentDirectoryPath();
    // A directory that cannot be entered does not end the planning: the file is then looked for
    // from the directory the process is already in.
    bool bDirFailed = bHasDir && _chdir(szDir) != 0;
    // Must follow the change of directory, because the file is found relative to the current one.
    // It returns a fresh plan, so the line's parts and any path error are filled in afterwards.
    StartPlan plan = PlanFileStart(szFile);
    plan.lineDirectory = szDir;
    plan.lineFile = szFile;
    if (bDirFailed)
        plan.pathError = std::string("directory '") + szDir + "' cannot be entered";
    // If the starting directory could not be read, `home` is empty and the process stays where it
    // is.
    if (after == AfterPlan::kReturnToDataDirectory && !home.empty())
        ReturnToDirectory(home);
    return plan;
}

std::string StartFailure(const StartPlan& plan, int err) {
    switch (plan.kind) {
    case StartPlan::kLink:
        return "no application opens this link";
    case StartPlan::kDocument:
        // ENOENT is blamed on the file only when the shell opens it; with an opener program, the
        // missing file may be the opener itself.
        return err == ENOENT && plan.bShellOpen ? "no such file" : "no application opens this file";
    case StartPlan::kWindowsProgram:
        return "Wine could not be started";
    case StartPlan::kProgram:
        // Only a native program goes on to the errno texts below, since there the error concerns
        // the program itself.
        break;
    }
    switch (err) {
    case ENOENT:
        return "no such file";
    case EACCES:
    case EPERM:
        return "not allowed to run";
    case ENOEXEC:
        return "not a program this system can run";
    default:
        return std::strerror(err);
    }
}

std::string DescribeStart(const StartPlan& plan) {
    // A link's plan has an empty directory, so a dash keeps the line's form.
    return std::string(StartKindName(plan.kind)) + " " + plan.path + " in " +
           (plan.kind == StartPlan::kLink ? std::string("-") : plan.directory);
}
