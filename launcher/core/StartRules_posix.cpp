// POSIX half of the start plan: the file is judged by its first bytes
// (FileKind), Windows programs go to Wine and documents and links to the
// desktop's opener program.
//
// Decisions:
// - The file is looked for as the DOS path resolves from the current
//   directory, whatever it is; only a bare name that is not there is looked
//   for along PATH, where programs alone count: a data file that happens
//   to share a name with a document on PATH must not open it.
// - A native program must be allowed to run (execute permission): a file
//   that is marked but cannot be read still starts, since the system runs
//   such programs (a read-only mount may hide the bytes, not the program).
// - BRINO_WINE and BRINO_OPEN name a program by absolute path or by a name
//   looked for along PATH; empty counts as unset. A relative path with a
//   '/' is refused: the hand-off runs in the data directory, so it would
//   name a program on the disc.

#include "launcher/core/StartRules.h"

#include "platform/DosPath.h"
#include "platform/FileKind.h"
#include "platform/ImageDirectory.h"
#include "platform/ProgramSearch.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsProgram(const std::string& path) {
    struct stat st;
    return StatDataPath(path, &st) == 0 && S_ISREG(st.st_mode) && AccessDataPath(path, X_OK) == 0;
}

// The helper program the variable `var` names, else `fallback` along PATH;
// empty when there is none. *pbNamed tells whether the variable was set,
// *pbRelative whether it was refused as a relative path.
std::string FindHelper(const char* var, const char* fallback, bool* pbNamed, bool* pbRelative) {
    const char* named = std::getenv(var);
    *pbNamed = named != NULL && *named != '\0';
    *pbRelative = false;
    if (!*pbNamed)
        return FindOnPath(fallback);
    std::string value = named;
    if (value.find('/') == std::string::npos)
        return FindOnPath(value);
    if (value[0] != '/') {
        *pbRelative = true;
        return std::string();
    }
    return IsProgram(value) ? value : std::string();
}

std::string RelativeHelperText(const char* var) {
    return std::string(var) + " is a relative path; give an absolute path or a name looked for "
                              "along PATH";
}

std::string Absolute(const std::string& hostPath) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(hostPath, ec);
    return ec ? hostPath : abs.string();
}

// Hands plan.path to the opener; for a link and a document alike.
void UseOpener(StartPlan& plan, const char* missing) {
    bool bNamed = false, bRelative = false;
    plan.with = FindHelper("BRINO_OPEN", "xdg-open", &bNamed, &bRelative);
    if (plan.with.empty()) {
        plan.problem = bRelative ? RelativeHelperText("BRINO_OPEN")
                       : bNamed  ? "BRINO_OPEN names no program that can run"
                                 : missing;
        return;
    }
    plan.exec = plan.with;
    plan.argv = {plan.with, plan.path};
}

} // namespace

std::string FindFileToStart(const char* pszFile) {
    std::string host = ResolveDosPath(pszFile);
    struct stat st;
    if (!host.empty() && StatDataPath(host, &st) == 0)
        return host;
    std::string name = pszFile;
    if (!name.empty() && name.find_first_of("\\/") == std::string::npos)
        return FindProgram(pszFile);
    return std::string();
}

void ChooseFileStarter(StartPlan& plan, const std::string& hostPath, const char* pszFile) {
    plan.kind = StartPlan::kProgram;
    if (!hostPath.empty())
        plan.path = Absolute(hostPath);
    FileKind kind = JudgeFile(hostPath);
    if (kind == FileKind::kUnreadable && IsProgram(hostPath))
        kind = FileKind::kNativeProgram;
    switch (kind) {
    case FileKind::kMissing:
        plan.path.clear();
        plan.problem = "no such file";
        plan.nFileError = ENOENT;
        return;
    case FileKind::kDirectory:
        plan.problem = "a directory, not a file";
        plan.nFileError = EACCES;
        return;
    case FileKind::kUnreadable:
        plan.problem = "the file cannot be read";
        return;
    case FileKind::kNativeProgram:
        if (AccessDataPath(hostPath, X_OK) != 0) {
            plan.problem = "not allowed to run";
            plan.nFileError = EACCES;
            return;
        }
        plan.exec = hostPath; // as found from the current directory
        plan.argv = {pszFile};
        return;
    case FileKind::kWindowsProgram: {
        plan.kind = StartPlan::kWindowsProgram;
        bool bNamed = false, bRelative = false;
        plan.with = FindHelper("BRINO_WINE", "wine", &bNamed, &bRelative);
        if (plan.with.empty()) {
            plan.problem = bRelative ? RelativeHelperText("BRINO_WINE")
                           : bNamed  ? "Windows programs need Wine, but BRINO_WINE names no program"
                                     : "Windows programs need Wine, which is not installed";
            return;
        }
        plan.exec = plan.with;
        plan.argv = {plan.with, plan.path};
        return;
    }
    case FileKind::kDocument:
        plan.kind = StartPlan::kDocument;
        UseOpener(plan, "no application opens this file");
        return;
    }
}

void ChooseLinkStarter(StartPlan& plan) {
    UseOpener(plan, "no application opens this link");
}
