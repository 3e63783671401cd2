#include "platform/window/BackendFactory.h"

#include "platform/window/HeadlessBackend.h"

#ifdef BRINO_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif
#ifdef BRINO_HAVE_WIN32
#include "platform/win32/Win32Backend.h"
#endif

#include <cstdio>

namespace {

struct BackendEntry {
    const char* name;
    bool (*canRun)();
    std::unique_ptr<Backend> (*make)();
};

std::unique_ptr<Backend> MakeHeadless() {
    auto backend = std::make_unique<HeadlessBackend>();
    // A whole run keeps only the last picture, not every one it showed.
    backend->KeepPresentHistory(false);
    backend->EchoMessageBoxes(true);
    return backend;
}

#ifdef BRINO_HAVE_SDL
std::unique_ptr<Backend> MakeSdl() {
    std::string error;
    std::unique_ptr<Backend> backend = SdlBackend::Create(&error);
    if (!backend)
        std::fprintf(stderr, "brino: cannot open the desktop: %s\n", error.c_str());
    return backend;
}
#endif

#ifdef BRINO_HAVE_WIN32
std::unique_ptr<Backend> MakeWin32() {
    std::string error;
    std::unique_ptr<Backend> backend = Win32Backend::Create(&error);
    if (!backend)
        std::fprintf(stderr, "brino: cannot open the desktop: %s\n", error.c_str());
    return backend;
}
#endif

// Real desktops first; the headless desktop last, as it always runs. A real
// desktop that cannot start (no display) is an error for the program, not a
// reason to run unseen: only the first entry is the default.
const BackendEntry kBackends[] = {
#ifdef BRINO_HAVE_SDL
    {"sdl", [] { return true; }, MakeSdl},
#endif
#ifdef BRINO_HAVE_WIN32
    {"win32", [] { return true; }, MakeWin32},
#endif
    {"headless", [] { return true; }, MakeHeadless},
};

} // namespace

std::unique_ptr<Backend> CreateDefaultBackend() { return kBackends[0].make(); }

std::unique_ptr<Backend> CreateBackend(const std::string& name) {
    for (const BackendEntry& e : kBackends)
        if (name == e.name && e.canRun())
            return e.make();
    return NULL;
}

std::vector<std::string> BackendNames() {
    std::vector<std::string> names;
    for (const BackendEntry& e : kBackends)
        names.push_back(e.name);
    return names;
}
