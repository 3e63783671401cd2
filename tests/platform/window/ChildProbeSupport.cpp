// Installing the probe program and waiting for its report.

#include "tests/platform/window/ChildProbe.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

ProbeReport WaitForProbe(const std::string& path) {
    ProbeReport r;
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
        // Opened afresh on each try, since the probe may not have created the file yet. A missing
        // file or one with fewer than three lines fails a getline, and the loop tries again.
        std::ifstream in(path);
        std::string cwd, argv0, argc;
        if (std::getline(in, cwd) && std::getline(in, argv0) && std::getline(in, argc)) {
            r.bWritten = true;
            r.cwd = cwd;
            r.argv0 = argv0;
            r.argc = std::stoi(argc);
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Time ran out: bWritten is still false and the other fields keep their defaults.
    return r;
}

void InstallProbe(const std::string& path) {
    fs::path p(path);
    // A bare file name has no parent path, so there is no directory to make.
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    fs::copy_file(BRINO_CHILD_PROBE, p, fs::copy_options::overwrite_existing);
    // Adds the owner's rights and leaves the other permission bits as they were.
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
}
