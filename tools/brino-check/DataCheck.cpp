#include "tools/brino-check/DataCheck.h"

#include "image/Newdib.h"
#include "launcher/CollectMessages.h"
#include "launcher/Handoff.h"
#include "launcher/LoadProblem.h"
#include "launcher/StartPlan.h"
#include "pak/PakReader.h"
#include "platform/DosPath.h"

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const std::string& hostPath) {
    std::error_code ec;
    return fs::is_regular_file(hostPath, ec);
}

void CheckFile(DataCheckReport& report, int nLine, const char* what, const char* path) {
    std::string where = "line " + std::to_string(nLine) + ": ";
    if (path[0] == '\0')
        report.problems.push_back(where + "no " + what + " given");
    else if (!IsRegularFile(ResolveDosPath(path)))
        report.problems.push_back(where + what + " '" + path + "' does not exist");
}

// Follows the hand-off through its own start plan: the path split as the
// launcher splits it, the directory part entered, the file looked for and
// judged from there, and Wine or the opener found for it. The texts of the
// problems the launcher has always had stay as they were.
void CheckProgram(DataCheckReport& report, int k) {
    const char* program = report.config.m_aButtons[k].szProgram;
    // Buttons are counted from 1 for people, as the keys count them.
    std::string where = "line " + std::to_string(12 + 3 * k) + ": button " + std::to_string(k + 1);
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
    char szDir[kHandoffDirSize];
    char szFile[kHandoffFileSize];
    BOOL bHasDir = FALSE;
    if (!SplitProgramPath(program, szDir, szFile, &bHasDir)) {
        report.problems.push_back(where + ": the file name of program '" + program +
                                  "' is longer than " + std::to_string(kHandoffFileSize - 1) +
                                  " characters: the launcher shows \"" + PATH_ERROR_TEXT +
                                  "\" and starts nothing");
        return;
    }
    if (!plan.pathError.empty())
        report.problems.push_back(where + ": directory '" + szDir +
                                  "' cannot be entered: the launcher shows \"" + PATH_ERROR_TEXT +
                                  "\" and starts '" + szFile + "' from its own directory");
    if (plan.problem.empty())
        return;
    if (plan.nFileError == ENOENT)
        report.problems.push_back(where + ": program '" + program + "' does not exist");
    else if (plan.nFileError == EACCES)
        report.problems.push_back(where + ": program '" + program + "' is not executable");
    else
        report.problems.push_back(where + ": program '" + program + "': " + plan.problem);
}

// Loads every frame as the view does: the entry through the pak reader, then
// a picture built from it. The launcher stops at the first entry that cannot
// be read ("Error when load pak"); the check goes on and names them all.
void CheckFrames(DataCheckReport& report) {
    const CLaunchConfig& c = report.config;
    const int total = c.m_nIntroFrames + c.m_nButtons * c.m_nButtonFrames;
    int failed = 0, smaller = 0;
    uint64_t built = 0;
    bool overBuilt = false;
    for (int s = 0; s < total; ++s) {
        HGLOBAL hDib = LoadPakEntry(c.m_szPakFile, static_cast<WORD>(s));
        std::string entry = "pak entry " + std::to_string(s);
        if (hDib == NULL) {
            if (++failed <= 10)
                report.problems.push_back(entry + " cannot be read (" +
                                          PakLoadProblem(c.m_szPakFile, static_cast<WORD>(s)) +
                                          "): the launcher shows \"Error when load pak\" and "
                                          "does not run");
            continue;
        }
        CNewDib dib;
        if (!dib.CreateFromPackedDIB(hDib, DIB_RGB_COLORS)) {
            report.problems.push_back(entry + " is not a picture the launcher can show");
        } else if ((dib.m_nWidth < c.m_cxPicture || dib.m_nHeight < c.m_cyPicture) &&
                   ++smaller == 1) {
            report.problems.push_back(
                entry + " is " + std::to_string(dib.m_nWidth) + "x" +
                std::to_string(dib.m_nHeight) + ", smaller than the picture size " +
                std::to_string(c.m_cxPicture) + "x" + std::to_string(c.m_cyPicture));
        }
        GlobalFree(hDib);
        // The launcher also stops when the pictures as built pass the budget.
        built += PictureBytes(dib);
        const std::string over = OverBudgetWhileBuildingText(built, report.memoryBudget, s + 1,
                                                             total, report.soundBytes);
        if (!over.empty() && !overBuilt) {
            overBuilt = true;
            report.problems.push_back(over + ": the launcher shows \"Error when load pak\" and "
                                             "does not run");
        }
    }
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
    report.nButtonsRead =
        c.m_nButtons < 0 ? 0 : (c.m_nButtons > MAX_BUTTONS ? MAX_BUTTONS : c.m_nButtons);
    CheckSounds(report);
    CheckFile(report, 8, "pak file", c.m_szPakFile);
    // The frame table is only loaded when its size keeps to the limits.
    if (within && IsRegularFile(ResolveDosPath(c.m_szPakFile)) && CheckDecodedSize(report))
        CheckFrames(report);
    for (int k = 0; k < report.nButtonsRead; ++k)
        CheckProgram(report, k);
}
