#include "platform/window/BackendFactory.h"

#include "platform/window/HeadlessBackend.h"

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

// Real desktops first; the headless desktop last, as it always runs.
const BackendEntry kBackends[] = {
    {"headless", [] { return true; }, MakeHeadless},
};

} // namespace

std::unique_ptr<Backend> CreateDefaultBackend() {
    for (const BackendEntry& e : kBackends)
        if (e.canRun())
            return e.make();
    return NULL;
}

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
