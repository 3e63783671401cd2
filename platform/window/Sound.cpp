// sndPlaySound over the backend: existence is checked here, so a missing
// file plays the default sound whatever the backend can decode; and every
// wave file is judged here by the wave header reader before any backend
// sees it, so each desktop refuses the same files.
//
// Decisions:
// - A file is read and judged once per run: the verdict is kept by host
//   path and identity (size, modification time, file number), so the
//   introduction's sound on every frame reads nothing again, and a file
//   replaced during the run is judged afresh.
// - A refused file plays nothing (not the default sound: it was found, it
//   is the file that is wrong), stops the sound playing, and is reported
//   once, with its reason, through the program's notices.

#include "platform/window/Sound.h"

#include "platform/DosPath.h"
#include "platform/FileIdentity.h"
#include "platform/ImageDirectory.h"
#include "platform/WaveHeader.h"
#include "platform/window/Backend.h"
#include "platform/window/MessageReport.h"

#include <map>
#include <sys/stat.h>

namespace {

BOOL g_bMuted = FALSE;

struct WaveVerdict {
    FileIdentity id;
    bool bPlays;
};

std::map<std::string, WaveVerdict>& Verdicts() {
    static std::map<std::string, WaveVerdict> verdicts;
    return verdicts;
}

bool WavePlays(const char* lpszSound, const std::string& host, const struct stat& st) {
    const FileIdentity id = FileIdentity::Of(st);
    auto it = Verdicts().find(host);
    if (it != Verdicts().end() && it->second.id == id)
        return it->second.bPlays;
    WaveInfo info;
    std::string why;
    WaveVerdict verdict{id, false};
    verdict.bPlays = ReadWaveFile(host.c_str(), NULL, &info, &why);
    Verdicts()[host] = verdict;
    if (!verdict.bPlays)
        AfxReportNotice(std::string("sound file '") + lpszSound + "' is not played: " + why);
    return verdict.bPlays;
}

} // namespace

void AfxMuteSounds(BOOL bMute) {
    g_bMuted = bMute;
}

BOOL sndPlaySound(LPCTSTR lpszSound, UINT fuSound) {
    Backend& b = AfxGetBackend();
    if (lpszSound == NULL) {
        b.StopSound();
        return TRUE;
    }
    if (g_bMuted)
        return FALSE;
    if (!(fuSound & SND_ASYNC) || (fuSound & ~(SND_ASYNC | SND_NODEFAULT)))
        return FALSE;
    std::string host = ResolveDosPath(lpszSound);
    struct stat st;
    bool bFound = !host.empty() && StatDataPath(host, &st) == 0 && S_ISREG(st.st_mode);
    if (bFound && !WavePlays(lpszSound, host, st)) {
        b.StopSound();
        return FALSE;
    }
    if (bFound && b.PlayWave(host))
        return TRUE;
    if (fuSound & SND_NODEFAULT) {
        b.StopSound();
        return FALSE;
    }
    b.PlayDefaultSound();
    return TRUE;
}
