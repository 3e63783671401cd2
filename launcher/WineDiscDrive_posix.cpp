// The disc's copy as a CD-ROM drive in Wine's prefix (see WineDiscDrive.h).

#include "launcher/WineDiscDrive.h"

#include "platform/DiscCache.h"
#include "platform/ProgramSearch.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string WinePrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix != nullptr && *prefix != '\0')
        return prefix;
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) + "/.wine" : std::string();
}

// Runs ARGV and waits for it, at most SECONDS (then it is ended); true
// when it ended by itself with status 0.
bool RunAndWait(const std::vector<std::string>& argv, int seconds) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The letter showing DISCDIR already, else the first free one; 0 if none.
char ChooseLetter(const fs::path& dosdevices, const fs::path& discDir) {
    std::error_code ec;
    char free = 0;
    for (char letter = 'd'; letter <= 'y'; ++letter) {
        const fs::path drive = dosdevices / (std::string(1, letter) + ":");
        const fs::path device = dosdevices / (std::string(1, letter) + "::");
        const bool bDrive = fs::is_symlink(fs::symlink_status(drive, ec));
        if (bDrive && fs::read_symlink(drive, ec) == discDir)
            return letter;
        if (!bDrive && !fs::exists(fs::symlink_status(drive, ec)) &&
            !fs::exists(fs::symlink_status(device, ec)) && free == 0)
            free = letter;
    }
    return free;
}

} // namespace

std::vector<std::string> WineDiscArgv(const StartPlan& plan, std::string* pNote) {
    pNote->clear();
    const DiscFolder* disc = CurrentDisc();
    if (disc == nullptr || plan.argv.size() != 2)
        return plan.argv;
    std::error_code ec;
    const fs::path discDir = fs::canonical(disc->discDir, ec);
    fs::path program = plan.path;
    if (program.is_relative())
        program = fs::path(plan.directory) / program;
    const fs::path inside = fs::canonical(program, ec).lexically_relative(discDir);
    if (ec || inside.empty() || *inside.begin() == "..")
        return plan.argv; // not on the disc
    const fs::path dosdevices = fs::path(WinePrefix()) / "dosdevices";
    if (!fs::is_directory(dosdevices, ec)) {
        *pNote = "Wine's prefix has no drives yet, so the disc is not shown as a drive";
        return plan.argv;
    }
    const char letter = ChooseLetter(dosdevices, discDir);
    if (letter == 0) {
        *pNote = "every drive letter of Wine's prefix is taken, so the disc is not shown as one";
        return plan.argv;
    }
    const std::string drive = std::string(1, letter) + ":";
    if (!fs::is_symlink(fs::symlink_status(dosdevices / drive, ec))) {
        fs::create_directory_symlink(discDir, dosdevices / drive, ec);
        if (ec) {
            *pNote = "cannot make drive " + drive + " in Wine's prefix: " + ec.message();
            return plan.argv;
        }
    }
    // Wine reads a drive's label from this file in its root.
    // A mounted disc is read-only: Wine then finds no label file there.
    if (disc->where != DiscFolder::kMounted) {
        std::ofstream label(discDir / ".windows-label", std::ios::trunc);
        label << disc->label << "\n";
        if (!label.flush())
            *pNote = "cannot give drive " + drive + " the disc's volume label";
    }
    // Wine reads its drives' types when its session starts: the program
    // sees a CD-ROM drive when the session that wrote the type has ended
    // first. A session that other Wine programs keep open is left alone;
    // the drive is then an ordinary one to them until that session ends.
    // When none ran before, the session that ends is the one `reg` started,
    // which can take long on a slow machine (Wine on an emulated i386 took
    // over 10 s): it is waited for longer than one that others keep open.
    const std::string wineserver = FindOnPath("wineserver");
    const int nSessionEnd = RunAndWait({wineserver, "-w"}, 2) ? 60 : 10;
    if (!RunAndWait({plan.with, "reg", "add", "HKLM\\Software\\Wine\\Drives", "/v", drive, "/d",
                     "cdrom", "/f"},
                    60))
        *pNote = "Wine did not take drive " + drive + " as a CD-ROM drive";
    else if (!RunAndWait({wineserver, "-w"}, nSessionEnd))
        *pNote = "Wine programs are running, so drive " + drive +
                 " shows the disc as an ordinary drive until they end";
    std::string dosPath = drive;
    for (const fs::path& part : inside)
        dosPath += "\\" + part.string();
    return {plan.with, dosPath};
}
