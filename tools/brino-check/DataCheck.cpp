#include "tools/brino-check/DataCheck.h"

#include "image/Newdib.h"
#include "pak/PakReader.h"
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

// Loads every frame as the view does: the entry through the pak reader, then
// a picture built from it. The launcher stops at the first entry that cannot
// be read ("Error when load pak"); the check goes on and names them all.
void CheckFrames(DataCheckReport& report) {
    const CLaunchConfig& c = report.config;
    const int total = c.m_nIntroFrames + c.m_nButtons * c.m_nButtonFrames;
    int failed = 0, smaller = 0;
    for (int s = 0; s < total; ++s) {
        HGLOBAL hDib = LoadPakEntry(c.m_szPakFile, static_cast<WORD>(s));
        std::string entry = "pak entry " + std::to_string(s);
        if (hDib == NULL) {
            if (++failed <= 10)
                report.problems.push_back(entry + " cannot be read: the launcher shows \"Error "
                                                  "when load pak\" and does not run");
            continue;
        }
        CNewDib dib;
        if (!dib.CreateFromPackedDIB(hDib, DIB_RGB_COLORS)) {
            report.problems.push_back(entry + " is not a picture the launcher can show");
        } else if ((dib.m_nWidth < c.m_cxPicture || dib.m_nHeight < c.m_cyPicture) &&
                   ++smaller == 1) {
            report.problems.push_back(
                entry + " is " + std::to_string(dib.m_nWidth) + "x" +
                std::to_string(dib.m_nHeight) + ", smaller than the picture size " +
                std::to_string(c.m_cxPicture) + "x" + std::to_string(c.m_cyPicture));
        }
        GlobalFree(hDib);
    }
    if (failed > 10)
        report.problems.push_back(std::to_string(failed - 10) + " more pak entries cannot be read");
    if (smaller > 1)
        report.problems.push_back(std::to_string(smaller - 1) +
                                  " more pak entries are smaller than the picture size");
}

} // namespace

void CheckCurrentDataDir(DataCheckReport& report) {
    CollectMessages sink(report.messages);
    ReadViewConfig(INI_FILE, report.config, sink, &report.problems);
    BOOL within = ConfigWithinLimits(report.config, &report.problems);

    const CLaunchConfig& c = report.config;
    report.nButtonsRead =
        c.m_nButtons < 0 ? 0 : (c.m_nButtons > MAX_BUTTONS ? MAX_BUTTONS : c.m_nButtons);
    CheckFile(report, 1, "intro sound file", c.m_szIntroSound);
    CheckFile(report, 2, "button sound file", c.m_szButtonSound);
    CheckFile(report, 8, "pak file", c.m_szPakFile);
    // The frame table is only loaded when its size keeps to the limits.
    if (within && IsRegularFile(ResolveDosPath(c.m_szPakFile)))
        CheckFrames(report);
    for (int k = 0; k < report.nButtonsRead; ++k)
        CheckProgram(report, k);
}
