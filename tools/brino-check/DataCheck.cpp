#include "tools/brino-check/DataCheck.h"

#include "platform/DosPath.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class CollectMessages : public ConfigMessageSink {
public:
    explicit CollectMessages(std::vector<std::string>& texts) : m_texts(texts) {}
    void ShowMessage(const char* lpszText) override { m_texts.push_back(lpszText); }

private:
    std::vector<std::string>& m_texts;
};

bool IsRegularFile(const std::string& hostPath) {
    std::error_code ec;
    return fs::is_regular_file(hostPath, ec);
}

bool IsExecutableFile(const std::string& hostPath) {
    std::error_code ec;
    if (!fs::is_regular_file(hostPath, ec))
        return false;
    fs::perms p = fs::status(hostPath, ec).permissions();
    return (p & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
           fs::perms::none;
}

// A name without a path part is also looked for along PATH when starting it.
bool FoundOnPath(const std::string& name) {
    if (name.find_first_of("\\/") != std::string::npos)
        return false;
    const char* path = std::getenv("PATH");
    if (path == NULL)
        return false;
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        if (colon == std::string::npos)
            colon = dirs.size();
        std::string dir = dirs.substr(start, colon - start);
        if (!dir.empty() && IsExecutableFile(dir + "/" + name))
            return true;
        start = colon + 1;
    }
    return false;
}

void CheckFile(DataCheckReport& report, int nLine, const char* what, const char* path) {
    std::string where = "line " + std::to_string(nLine) + ": ";
    if (path[0] == '\0')
        report.problems.push_back(where + "no " + what + " given");
    else if (!IsRegularFile(ResolveDosPath(path)))
        report.problems.push_back(where + what + " '" + path + "' does not exist");
}

void CheckProgram(DataCheckReport& report, int k) {
    const char* program = report.config.m_aButtons[k].szProgram;
    std::string where = "line " + std::to_string(12 + 3 * k) + ": button " + std::to_string(k);
    if (program[0] == '\0') {
        report.problems.push_back(where + ": no program given");
        return;
    }
    // Changing into the directory part and starting the rest finds the same
    // file as the whole path does.
    std::string host = ResolveDosPath(program);
    if (IsExecutableFile(host) || FoundOnPath(program))
        return;
    if (IsRegularFile(host))
        report.problems.push_back(where + ": program '" + program + "' is not executable");
    else
        report.problems.push_back(where + ": program '" + program + "' does not exist");
}

} // namespace

void CheckCurrentDataDir(DataCheckReport& report) {
    CollectMessages sink(report.messages);
    ReadViewConfig(INI_FILE, report.config, sink, &report.problems);
    ConfigWithinLimits(report.config, &report.problems);

    const CLaunchConfig& c = report.config;
    report.nButtonsRead = c.m_nButtons < 0 ? 0 : (c.m_nButtons > MAX_BUTTONS ? MAX_BUTTONS : c.m_nButtons);
    CheckFile(report, 1, "intro sound file", c.m_szIntroSound);
    CheckFile(report, 2, "button sound file", c.m_szButtonSound);
    CheckFile(report, 8, "pak file", c.m_szPakFile);
    for (int k = 0; k < report.nButtonsRead; ++k)
        CheckProgram(report, k);
}
