// Picks the backend a program runs on: the real desktops this build has
// (DesktopBackends.h), then the headless desktop, which can always run.
// CreateDefaultBackend takes the first.
//
// This folder sits above the window layer: it is the one place that knows
// every backend, so platform/window never sees SDL or windows.h. Which
// desktops a build has is decided by CMake, which compiles one list file
// (DesktopBackends_sdl.cpp or DesktopBackends_win32.cpp), not by #ifdef.
#pragma once

#include "platform/window/Backend.h"

#include <memory>
#include <string>
#include <vector>

std::unique_ptr<Backend> CreateDefaultBackend();
// The backend of that name, or NULL when unknown or unable to open here.
std::unique_ptr<Backend> CreateBackend(const std::string& name);
std::vector<std::string> BackendNames();
