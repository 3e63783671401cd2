// A disc image mounted through udisks (see DiscMount.h).

#include "platform/DiscMount.h"

#include "platform/DosPath.h"
#include "platform/ProgramSearch.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const size_t kMaxOutput = 64 * 1024;

struct Outcome {
    bool bOk = false;   // ran and ended with status 0
    std::string output; // stdout and stderr together
};

// Runs ARGV (argv[0] an absolute path) with stdin from /dev/null and its
// output read into the outcome; killed when it outlasts DEADLINE.
Outcome Run(const std::vector<std::string>& argv, std::chrono::steady_clock::time_point deadline) {
    Outcome outcome;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return outcome;
    }
    bool bKilled = false;
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            bKilled = true;
            break;
        }
        struct pollfd p = {fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the end of its output: it has ended, or closed it
        if (outcome.output.size() < kMaxOutput)
            outcome.output.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    // Its output ended; wait for the end itself no longer than the deadline.
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, bKilled ? 0 : WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return outcome;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            bKilled = true;
            continue;
        }
        ::usleep(20000);
    }
    outcome.bOk = !bKilled && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

// "Mapped file IMAGE as /dev/loop7." -> "/dev/loop7".
std::string MappedDevice(const std::string& output) {
    const std::string text = Trim(output);
    const size_t at = text.rfind(" as /dev/");
    if (at == std::string::npos)
        return std::string();
    std::string device = text.substr(at + 4);
    if (!device.empty() && device.back() == '.')
        device.pop_back();
    if (device.find_first_of(" \n/", 5) != std::string::npos)
        return std::string(); // one name below /dev, nothing else
    return device;
}

// "Mounted /dev/loop7 at /media/ann/DISC" (older versions end with '.'),
// or the refusal "... is already mounted at `/media/ann/DISC'." -> the
// mount point, when it is a directory.
std::string MountPoint(const std::string& output) {
    const std::string text = Trim(output);
    std::string point;
    const size_t quote = text.find("already mounted at `");
    if (quote != std::string::npos) {
        const size_t start = quote + 20;
        const size_t end = text.find('\'', start);
        if (end != std::string::npos)
            point = text.substr(start, end - start);
    } else if (text.compare(0, 8, "Mounted ") == 0) {
        const size_t at = text.find(" at ");
        if (at != std::string::npos)
            point = text.substr(at + 4);
    }
    std::error_code ec;
    if (point.empty() || point[0] != '/')
        return std::string();
    if (!fs::is_directory(point, ec) && point.back() == '.')
        point.pop_back();
    return fs::is_directory(point, ec) ? point : std::string();
}

// The loop device over IMAGE and where it is mounted, when the system
// already has one (a device made by an earlier run).
bool ExistingLoop(const std::string& image, std::string* pDevice, std::string* pMount) {
    std::error_code ec;
    const fs::path wanted = fs::canonical(image, ec);
    if (ec)
        return false;
    for (fs::directory_iterator it("/sys/block", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, 4, "loop") != 0)
            continue;
        std::ifstream backing(it->path() / "loop" / "backing_file");
        std::string file;
        if (!std::getline(backing, file) || fs::path(file) != wanted)
            continue;
        *pDevice = "/dev/" + name;
        std::ifstream mounts("/proc/self/mounts");
        std::string device, point;
        while (mounts >> device >> point) {
            std::string rest;
            std::getline(mounts, rest);
            if (device == *pDevice) {
                // Spaces and the like are written as octal escapes.
                std::string plain;
                for (size_t i = 0; i < point.size(); ++i) {
                    if (point[i] == '\\' && i + 3 < point.size()) {
                        plain += static_cast<char>(std::stoi(point.substr(i + 1, 3), nullptr, 8));
                        i += 3;
                    } else {
                        plain += point[i];
                    }
                }
                *pMount = plain;
                return true;
            }
        }
        pMount->clear();
        return true;
    }
    return false;
}

bool Holds(const std::string& mount, const std::string& probe) {
    struct stat st;
    const std::string path = ResolveDosPath((mount + "/" + probe).c_str());
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string MountDiscImage(const std::string& image, const std::string& probe, int timeoutSeconds) {
    const std::string udisksctl = FindOnPath("udisksctl");
    if (udisksctl.empty())
        return std::string();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    std::string device, mount;
    if (ExistingLoop(image, &device, &mount) && !mount.empty())
        return Holds(mount, probe) ? mount : std::string();
    bool bMadeDevice = false;
    if (device.empty()) {
        std::error_code ec;
        const std::string absolute = fs::absolute(image, ec).string();
        const Outcome setup = Run({udisksctl, "loop-setup", "--read-only", "--no-user-interaction",
                                   "--file", ec ? image : absolute},
                                  deadline);
        device = setup.bOk ? MappedDevice(setup.output) : std::string();
        if (device.empty())
            return std::string();
        bMadeDevice = true;
    }
    const Outcome mounted =
        Run({udisksctl, "mount", "--no-user-interaction", "--block-device", device}, deadline);
    mount = MountPoint(mounted.output);
    if (!mount.empty() && Holds(mount, probe))
        return mount;
    if (bMadeDevice) {
        // Not mounted, or not the disc we read: the device goes again. Its
        // own time, since the deadline may be what ended the mount.
        const auto cleanup = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        if (!mount.empty())
            Run({udisksctl, "unmount", "--no-user-interaction", "--block-device", device}, cleanup);
        Run({udisksctl, "loop-delete", "--no-user-interaction", "--block-device", device}, cleanup);
    }
    return std::string();
}
