// Fuzzes the launcher's reading of its configuration file: any bytes must
// give the documented result (values, messages, a refusal) with no read or
// write outside a buffer, and every string member must stay terminated.
#include "launcher/core/LaunchConfig.h"
#include "launcher/core/LaunchMessages.h"

#include "platform/File.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

class CountMessages : public ConfigMessageSink {
public:
    void ShowMessage(const char* text) override {
        if (std::strcmp(text, INI_ERROR_TEXT) != 0)
            std::abort();
        ++count;
    }
    int count = 0;
};

// In the process's scratch directory, which goes when the process ends.
std::string IniPath() {
    static const std::string path = fuzz::ScratchDir() + "/BRINO.INI";
    return path;
}

void Terminated(const char* s, size_t capacity) {
    if (strnlen(s, capacity) >= capacity)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = IniPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CLaunchConfig config;
    CountMessages sink;
    std::vector<std::string> problems;
    BOOL ok = ReadViewConfig(path.c_str(), config, sink, &problems);
    BOOL within = ConfigWithinLimits(config, &problems);
    // A refusal always says why; an accepted file has no findings.
    if ((ok && within) != problems.empty())
        std::abort();
    Terminated(config.m_szIntroSound, sizeof config.m_szIntroSound);
    Terminated(config.m_szButtonSound, sizeof config.m_szButtonSound);
    Terminated(config.m_szPakFile, sizeof config.m_szPakFile);
    for (const LAUNCHBUTTON& b : config.m_aButtons)
        Terminated(b.szProgram, sizeof b.szProgram);

    int cx = 0, cy = 0;
    BOOL frameOk = ReadFrameConfig(path.c_str(), &cx, &cy);
    // Both readings see the same size line.
    if (ok && within && (!frameOk || cx != config.m_cxPicture || cy != config.m_cyPicture))
        std::abort();
    if (CFile::OpenCount() != 0)
        std::abort();
    return 0;
}
