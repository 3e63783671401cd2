#include "tools/brino-check/DataCheck.h"

#include "image/Newdib.h"
#include "launcher/core/CollectMessages.h"
#include "launcher/core/FrameTable.h"
#include "launcher/core/IniLayout.h"
#include "launcher/core/LaunchMessages.h"
#include "launcher/core/ProgramLine.h"
#include "launcher/core/StartPlan.h"
#include "pak/PakReader.h"
#include "platform/DosPath.h"
#include "platform/ImageDirectory.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const std::string& hostPath) {
    struct stat st;
    return StatDataPath(hostPath, &st) == 0 && S_ISREG(st.st_mode);
}

void CheckFile(DataCheckReport& report, int nLine, const char* what, const char* path) {
    std::string where = IniLineLabel(nLine);
    if (path[0] == '\0')
        report.problems.push_back(where + "no " + what + " given");
    else if (!IsRegularFile(ResolveDosPath(path)))
        report.problems.push_back(where + what + " '" + path + "' does not exist");
}

// Follows the hand-off through its own start plan: the path split as the
// launcher splits it, the directory part entered, the file looked for and
// judged from there, and Wine or the opener found for it.
void CheckProgram(DataCheckReport& report, int k) {
    const char* program = report.config.m_aButtons[k].szProgram;
    // Buttons are counted from 1 for people, as the keys count them.
    std::string where =
        IniLineLabel(IniButtonLine(k, ButtonLine::kProgram)) + "button " + std::to_string(k + 1);
    StartPlan plan = PlanStart(program);
    report.starts.push_back(plan);
    if (program[0] == '\0') {
        report.problems.push_back(where + ": no program given");
        return;
    }
    if (IsLink(program)) {
        if (!plan.problem.empty())
            report.problems.push_back(where + ": link '" + program + "': " + plan.problem);
        return;
    }
    if (plan.bSplitRefused) {
        report.problems.push_back(where + ": the file name of program '" + program +
                                  "' is longer than " + std::to_string(kHandoffFileSize - 1) +
                                  " characters: the launcher shows \"" + PATH_ERROR_TEXT +
                                  "\" and starts nothing");
        return;
    }
    if (!plan.pathError.empty())
        report.problems.push_back(where + ": directory '" + plan.lineDirectory +
                                  "' cannot be entered: the launcher shows \"" + PATH_ERROR_TEXT +
                                  "\" and starts '" + plan.lineFile + "' from its own directory");
    if (plan.problem.empty())
        return;
    if (plan.nFileError == ENOENT)
        report.problems.push_back(where + ": program '" + program + "' does not exist");
    else if (plan.nFileError == EACCES)
        report.problems.push_back(where + ": program '" + program + "' is not executable");
    else
        report.problems.push_back(where + ": program '" + program + "': " + plan.problem);
}

// Loads every frame as the view does (launcher/core/FrameTable.h), with a
// picture built from each entry. The launcher stops at the first entry that
// cannot be read ("Error when load pak"); the check goes on and names them
// all.
void CheckFrames(DataCheckReport& report) {
    const CLaunchConfig& c = report.config;
    const std::string stops =
        std::string(": the launcher shows \"") + PAK_ERROR_TEXT + "\" and does not run";
    int smaller = 0;
    // Findings by slot, so that they read in file order with the core's.
    std::vector<std::pair<int, std::string>> found;
    FrameBudget budget;
    budget.nBudget = report.memoryBudget;
    budget.soundBytes = report.soundBytes;
    budget.nSounds = report.nSounds;
    const FrameTableResult result = LoadFrameTable(
        c.m_szPakFile, FrameSlotCount(c), report.decodedSize, budget, FrameTableMode::kCollectAll,
        [&](int s, HGLOBAL hDib) {
            const std::string entry = "pak entry " + std::to_string(s);
            CNewDib dib;
            if (!dib.CreateFromPackedDIB(hDib, DIB_RGB_COLORS)) {
                found.emplace_back(s, entry + " is not a picture the launcher can show");
            } else if ((dib.m_nWidth < c.m_cxPicture || dib.m_nHeight < c.m_cyPicture) &&
                       ++smaller == 1) {
                found.emplace_back(
                    s, entry + " is " + std::to_string(dib.m_nWidth) + "x" +
                           std::to_string(dib.m_nHeight) + ", smaller than the picture size " +
                           std::to_string(c.m_cxPicture) + "x" + std::to_string(c.m_cyPicture));
            }
            return PictureBytes(dib);
        });
    const size_t failed = result.failedSlots.size();
    for (size_t i = 0; i < failed && i < 10; ++i)
        found.emplace_back(result.failedSlots[i],
                           "pak entry " + std::to_string(result.failedSlots[i]) +
                               " cannot be read (" + result.failures[i] + ")" + stops);
    if (result.nOverBudgetSlot >= 0)
        found.emplace_back(result.nOverBudgetSlot, result.overBudget + stops);
    // A slot's picture finding comes before the budget's at that slot.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& f : found)
        report.problems.push_back(f.second);
    if (failed > 10)
        report.problems.push_back(std::to_string(failed - 10) + " more pak entries cannot be read");
    if (smaller > 1)
        report.problems.push_back(std::to_string(smaller - 1) +
                                  " more pak entries are smaller than the picture size");
}

} // namespace

void CheckCurrentDataDir(DataCheckReport& report) {
    CollectMessages sink(report.messages);
    ReadViewConfig(INI_FILE, report.config, sink, &report.problems);
    BOOL within = ConfigWithinLimits(report.config, &report.problems);

    const CLaunchConfig& c = report.config;
    report.nButtonsRead = ButtonRecordsRead(c.m_nButtons);
    CheckSounds(report);
    CheckFile(report, kIniPakFile, "pak file", c.m_szPakFile);
    // The frame table is only loaded when its size keeps to the limits.
    if (within && IsRegularFile(ResolveDosPath(c.m_szPakFile)) && CheckDecodedSize(report))
        CheckFrames(report);
    for (int k = 0; k < report.nButtonsRead; ++k)
        CheckProgram(report, k);
}
