// brino-check's view of the memory budget: the frame table's declared
// decoded size, read entry header by entry header as the view reads it.
// Entries whose header cannot be read are left out of the sum (the frame
// check names them); the sum of the others is still checked, since the
// launcher would refuse it whatever else is wrong.
#include "tools/brino-check/DataCheck.h"

#include "launcher/MemoryBudget.h"
#include "pak/PakReader.h"

bool CheckDecodedSize(DataCheckReport& report) {
    const CLaunchConfig& c = report.config;
    const int nSlots = c.m_nIntroFrames + c.m_nButtons * c.m_nButtonFrames;
    report.decodedSize = 0;
    report.bDecodedSizeKnown = true;
    for (int s = 0; s < nSlots; ++s) {
        PakEntryHeader header;
        if (PakPeekEntry(c.m_szPakFile, static_cast<WORD>(s), &header))
            report.decodedSize += header.dwUnpackedSize;
        else
            report.bDecodedSizeKnown = false;
    }
    const std::string over = OverBudgetText(report.decodedSize, report.memoryBudget, nSlots,
                                            report.soundBytes, report.nSounds);
    if (over.empty())
        return true;
    report.problems.push_back("the frames declare more than the memory budget: " + over +
                              "; the launcher shows \"Error when load pak\" and does not run, "
                              "and the frames were not loaded to check them");
    return false;
}
