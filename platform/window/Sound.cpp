// sndPlaySound over the backend: existence is checked here, so a missing
// file plays the default sound whatever the backend can decode.

#include "platform/window/Sound.h"

#include "platform/DosPath.h"
#include "platform/window/Backend.h"

#include <sys/stat.h>

namespace {

BOOL g_bMuted = FALSE;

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
    bool bFound = !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (bFound && b.PlayWave(host))
        return TRUE;
    if (fuSound & SND_NODEFAULT) {
        b.StopSound();
        return FALSE;
    }
    b.PlayDefaultSound();
    return TRUE;
}
