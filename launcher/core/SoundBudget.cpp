// Adding up the configuration's sounds for the memory budget.
#include "launcher/core/SoundBudget.h"

#include "platform/DosPath.h"
#include "platform/WaveHeader.h"

#include <string>

SoundSizes AddUpSoundSizes(const CLaunchConfig& config) {
    SoundSizes sizes;
    const char* const lines[] = {config.m_szIntroSound, config.m_szButtonSound};
    // The resolved path of the last sound counted, empty until one is.
    std::string counted;
    for (const char* line : lines) {
        if (line[0] == '\0')
            continue;
        const std::string host = ResolveDosPath(line);
        // Resolved paths are compared, so two spellings that resolve alike count once.
        if (host == counted)
            continue;
        WaveInfo info;
        std::string why;
        if (!ReadWaveFile(host.c_str(), NULL, &info, &why))
            continue;
        // Set only after a successful read, so a refused file is never remembered as counted.
        counted = host;
        ++sizes.nSounds;
        sizes.bytes += info.HeldBytes();
    }
    return sizes;
}
