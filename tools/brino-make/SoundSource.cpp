// Checking sound sources with the wave header reader.
#include "tools/brino-make/SoundSource.h"

#include "platform/WaveHeader.h"

#include <cctype>

namespace {

// Looks at the last four characters whatever their case, so INTRO.WAV counts and a name shorter
// than four cannot.
bool NamedWave(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".wav";
}

} // namespace

// Either name ending in .wav is enough to have the header read; with neither, the bytes are
// accepted unread. The header reader's reason goes into the problem.
bool CheckSoundSource(const std::string& projectFile, const ProjectSound& sound,
                      const std::vector<BYTE>& bytes, std::vector<std::string>* pProblems) {
    if (!NamedWave(sound.source) && !NamedWave(sound.path))
        return true;
    WaveInfo info;
    std::string why;
    if (ReadWaveHeader(bytes.data(), bytes.size(), &info, &why))
        return true;
    pProblems->push_back(projectFile + ": sound source '" + sound.source +
                         "' would not play in the launcher: " + why);
    return false;
}
