// Where the probe program of ChildProbe.cpp was built, and reading what it
// wrote.
#pragma once

#include <string>

#ifndef BRINO_CHILD_PROBE
#error "BRINO_CHILD_PROBE must name the probe program"
#endif

struct ProbeReport {
    bool bWritten = false;
    std::string cwd;
    std::string argv0;
    int argc = 0;
};

// Waits (up to ten seconds) for the probe to write `path`, then reads it.
ProbeReport WaitForProbe(const std::string& path);
// Copies the probe program to `path` (executable), creating directories.
void InstallProbe(const std::string& path);
