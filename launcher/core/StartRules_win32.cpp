// Windows half of the start plan: the file is found by the run time's own
// program search (the current directory, then PATH for a bare name; a name
// without extension tried as .com, .exe, .bat, .cmd), and judged by its
// extension: .EXE, .COM, .BAT and .CMD start themselves (the system runs
// them directly), everything else (and every link) is opened by the shell.

#include "launcher/core/StartRules.h"

#include "platform/ProgramSearch.h"

#include <cerrno>
#include <filesystem>

namespace {

bool IsProgramName(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t sep = path.find_last_of("\\/:");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return false;
    std::string ext = path.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".cmd";
}

} // namespace

std::string FindFileToStart(const char* pszFile) {
    errno = 0;
    std::string found = FindProgram(pszFile);
    // A directory in the file's place: reported as such by the plan.
    if (found.empty() && errno == EACCES)
        return pszFile;
    return found;
}

void ChooseFileStarter(StartPlan& plan, const std::string& hostPath, const char* pszFile) {
    plan.kind = StartPlan::kProgram;
    if (hostPath.empty()) {
        plan.problem = "no such file";
        plan.nFileError = ENOENT;
        return;
    }
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(hostPath, ec);
    plan.path = ec ? hostPath : abs.string();
    if (std::filesystem::is_directory(hostPath, ec)) {
        plan.problem = "a directory, not a file";
        plan.nFileError = EACCES;
        return;
    }
    if (IsProgramName(hostPath)) {
        plan.exec = hostPath;
        plan.argv = {pszFile};
        return;
    }
    plan.kind = StartPlan::kDocument;
    plan.bShellOpen = true;
}

void ChooseLinkStarter(StartPlan& plan) {
    plan.bShellOpen = true;
}
