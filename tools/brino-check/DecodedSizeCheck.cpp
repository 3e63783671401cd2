// brino-check's view of the memory budget: the frame table's declared
// decoded size, read entry header by entry header as the view reads it.
// Entries whose header cannot be read are left out of the sum (the frame
// check names them); the sum of the others is still checked, since the
// launcher would refuse it whatever else is wrong.
#include "tools/brino-check/DataCheck.h"

#include "launcher/core/FrameTable.h"
#include "launcher/core/LaunchMessages.h"
#include "launcher/core/MemoryBudget.h"

bool CheckDecodedSize(DataCheckReport& report) {
    const CLaunchConfig& c = report.config;
    const int nSlots = FrameSlotCount(c);
    const DeclaredSizes sizes = ReadDeclaredSizes(c.m_szPakFile, nSlots, false);
    report.decodedSize = sizes.total;
    report.bDecodedSizeKnown = sizes.unreadable.empty();
    const std::string over = OverBudgetText(report.decodedSize, report.memoryBudget, nSlots,
                                            report.soundBytes, report.nSounds);
    if (over.empty())
        return true;
    report.problems.push_back("the frames declare more than the memory budget: " + over +
                              "; the launcher shows \"" + PAK_ERROR_TEXT +
                              "\" and does not run, "
                              "and the frames were not loaded to check them");
    return false;
}
