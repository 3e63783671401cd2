// The multimedia sound call, as the launcher uses it.
//
// sndPlaySound(path, SND_ASYNC) returns at once and stops any sound playing.
// When the file cannot be found or played, the default sound plays instead,
// unless SND_NODEFAULT is given. A NULL path stops the sound. Synchronous
// play is not offered (nothing here may block the window's thread): without
// SND_ASYNC, or with any other flag, the call plays nothing and returns
// FALSE. Paths go through ResolveDosPath. A wave file the wave header
// reader refuses (platform/WaveHeader.h) plays nothing, stops the sound
// playing and is reported once per run (AfxReportNotice). Returns TRUE
// when a sound (the default one included) was started.
#pragma once

#include "platform/window/WindowTypes.h"

BOOL sndPlaySound(LPCTSTR lpszSound, UINT fuSound);

// While muted, sndPlaySound plays nothing at all (the default sound
// included) and returns FALSE; a NULL path still stops a sound.
void AfxMuteSounds(BOOL bMute);
