// brino-check's view of the two sound files: there, readable, and a wave
// file the launcher plays. The launcher plays nothing for a file the wave
// header reader refuses (and says so on its error output); the check names
// it with the same reason, and adds up what the sounds that play hold, as
// the view does for its memory budget.
#include "tools/brino-check/DataCheck.h"

#include "launcher/core/SoundBudget.h"
#include "platform/DosPath.h"
#include "platform/ImageDirectory.h"
#include "platform/WaveHeader.h"

#include <sys/stat.h>

namespace {

void CheckSound(DataCheckReport& report, int nLine, const char* what, const char* path) {
    const std::string where = "line " + std::to_string(nLine) + ": ";
    if (path[0] == '\0') {
        report.problems.push_back(where + "no " + what + " given");
        return;
    }
    struct stat st;
    if (StatDataPath(ResolveDosPath(path), &st) != 0 || !S_ISREG(st.st_mode)) {
        report.problems.push_back(where + what + " '" + path + "' does not exist");
        return;
    }
    WaveInfo info;
    std::string why;
    if (!ReadWaveFile(path, NULL, &info, &why))
        report.problems.push_back(where + what + " '" + path + "' is not played: " + why +
                                  "; the launcher plays nothing in its place");
}

} // namespace

void CheckSounds(DataCheckReport& report) {
    CheckSound(report, 1, "intro sound file", report.config.m_szIntroSound);
    CheckSound(report, 2, "button sound file", report.config.m_szButtonSound);
    const SoundSizes sizes = AddUpSoundSizes(report.config);
    report.nSounds = sizes.nSounds;
    report.soundBytes = sizes.bytes;
}
