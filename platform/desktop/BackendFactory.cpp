// The table of backends: this build's real desktops first, the headless
// desktop last. A real desktop that cannot open (no display) is an error for
// the program, not a reason to run unseen: only the first entry is the
// default, and its failure is reported on stderr ("brino: cannot open a
// window: REASON").

#include "platform/desktop/BackendFactory.h"

#include "platform/desktop/DesktopBackends.h"
#include "platform/window/HeadlessBackend.h"

#include <cstdio>

namespace {

std::unique_ptr<Backend> OpenHeadless(std::string*) {
    auto backend = std::make_unique<HeadlessBackend>();
    // A whole run keeps only the last picture, not every one it showed. Its
    // message boxes reach the user through the program's own report on
    // stderr (MessageReport.h), so the backend does not echo them too.
    backend->KeepPresentHistory(false);
    return backend;
}

std::vector<DesktopBackend> AllBackends() {
    std::vector<DesktopBackend> backends = DesktopBackends();
    backends.push_back(DesktopBackend{"headless", OpenHeadless});
    return backends;
}

std::unique_ptr<Backend> Open(const DesktopBackend& entry) {
    std::string error;
    std::unique_ptr<Backend> backend = entry.open(&error);
    if (!backend)
        std::fprintf(stderr, "brino: cannot open a window: %s\n", error.c_str());
    return backend;
}

} // namespace

std::unique_ptr<Backend> CreateDefaultBackend() {
    return Open(AllBackends().front());
}

std::unique_ptr<Backend> CreateBackend(const std::string& name) {
    for (const DesktopBackend& e : AllBackends())
        if (name == e.name)
            return Open(e);
    return NULL;
}

std::vector<std::string> BackendNames() {
    std::vector<std::string> names;
    for (const DesktopBackend& e : AllBackends())
        names.push_back(e.name);
    return names;
}
