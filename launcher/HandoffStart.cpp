// The hand-off's start, real or described.

#include "launcher/HandoffStart.h"

#include "platform/DosPath.h"
#include "platform/ProgramSearch.h"
#include "platform/window/Process.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

BOOL g_bDryRun = FALSE;

std::string Absolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

} // namespace

void SetHandoffDryRun(BOOL bDryRun) {
    g_bDryRun = bDryRun;
}

BOOL IsHandoffDryRun() {
    return g_bDryRun;
}

StartPlan PlanStart(const char* pszFile) {
    StartPlan plan;
    plan.kind = "program";
    std::string host = FindProgram(pszFile);
    if (host.empty())
        host = ResolveDosPath(pszFile);
    plan.path = Absolute(host);
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    plan.directory = ec ? std::string("-") : cwd.string();
    return plan;
}

std::string DescribeStart(const StartPlan& plan) {
    return "would start: " + plan.kind + " " + plan.path + " in " + plan.directory;
}

void StartChosenProgram(const char* pszFile) {
    if (g_bDryRun) {
        std::printf("%s\n", DescribeStart(PlanStart(pszFile)).c_str());
        std::fflush(stdout);
        return;
    }
    _spawnlp(_P_NOWAIT, pszFile, pszFile, NULL);
}
