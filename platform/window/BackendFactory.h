// Picks the backend a program runs on. Each backend registers a name, a test
// of whether it can run here and a maker; CreateDefaultBackend takes the
// first that can run, in the order of the table in BackendFactory.cpp. The
// headless backend can always run and comes last.
#pragma once

#include "platform/window/Backend.h"

#include <memory>
#include <string>
#include <vector>

std::unique_ptr<Backend> CreateDefaultBackend();
// The backend of that name, or NULL when unknown or unable to run here.
std::unique_ptr<Backend> CreateBackend(const std::string& name);
std::vector<std::string> BackendNames();
