// The real desktops of this build, the default first. Each build compiles
// exactly one list: DesktopBackends_sdl.cpp (Linux, SDL2) or
// DesktopBackends_win32.cpp (the native Windows desktop); CMake chooses.
#pragma once

#include "platform/window/Backend.h"

#include <memory>
#include <string>
#include <vector>

struct DesktopBackend {
    const char* name;
    // The backend, or NULL with *pError saying why the desktop cannot open.
    std::unique_ptr<Backend> (*open)(std::string* pError);
};

std::vector<DesktopBackend> DesktopBackends();
