// A project's sound sources as the launcher will meet them: a source named
// .wav, or one copied to a data path named .wav, must be a wave file the
// launcher plays (platform/WaveHeader.h). Anything else would be copied
// over only for the launcher to play nothing in its place, so the build
// refuses it and says why.
#pragma once

#include "tools/brino-make/ProjectFile.h"

#include "platform/WinTypes.h"

#include <string>
#include <vector>

// False, with a problem for `projectFile`, when `bytes` (the source's
// content) are refused.
bool CheckSoundSource(const std::string& projectFile, const ProjectSound& sound,
                      const std::vector<BYTE>& bytes, std::vector<std::string>* pProblems);
