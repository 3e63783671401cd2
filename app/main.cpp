// The brino program: picks the desktop to run on and enters the framework,
// which runs the application object theApp. No command line is read.
//
// Whatever escapes the framework (out of memory while the window is being
// made) is shown in a message box and ends the program with status 1.
#include "app/BRINO.h"
#include "platform/desktop/BackendFactory.h"

#include <cstdio>
#include <new>

int main() {
    std::unique_ptr<Backend> backend = CreateDefaultBackend();
    if (!backend) {
        std::fprintf(stderr, "brino: no desktop to run on\n");
        return 1;
    }
    AfxSetBackend(backend.get());
    int nExitCode = 1;
    try {
        nExitCode = AfxWinMain();
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Out of memory.", MB_OK);
    } catch (...) {
        AfxMessageBox("Internal application error.", MB_OK);
    }
    AfxSetBackend(NULL);
    return nExitCode;
}
