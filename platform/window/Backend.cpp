// The installed backend and the default process start and document open
// shared by backends.
// With none installed, a headless desktop with its defaults stands in.

#include "platform/window/Backend.h"

#include "platform/ProcessStart.h"
#include "platform/ShellOpen.h"
#include "platform/window/HeadlessBackend.h"

namespace {
Backend* g_pBackend = NULL;
}

intptr_t Backend::StartProcess(const std::string& hostPath, const std::vector<std::string>& argv) {
    return StartDetachedProcess(hostPath, argv);
}

intptr_t Backend::OpenDocument(const std::string& target) {
    return ShellOpen(target);
}

void AfxSetBackend(Backend* pBackend) {
    g_pBackend = pBackend;
}

Backend& AfxGetBackend() {
    if (g_pBackend == NULL) {
        static HeadlessBackend fallback;
        return fallback;
    }
    return *g_pBackend;
}
