// The brino program: reads its command line, picks the desktop to run on and
// enters the framework, which runs the application object theApp.
//
//   brino [--memory-limit SIZE]
//
// --memory-limit sets the memory budget of decoded pictures (512M, 4G, or
// bytes; see launcher/MemoryBudget.h). A bad command line is reported on
// stderr and ends the program with status 2.
//
// Whatever escapes the framework (out of memory while the window is being
// made) is shown in a message box and ends the program with status 1.
#include "app/BRINO.h"
#include "launcher/MemoryBudget.h"
#include "platform/desktop/BackendFactory.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <new>

int main(int argc, char** argv) {
    CLI::App cli("Plays the launcher screen of the data in the current directory.", "brino");
    std::string memoryLimit;
    CLI::Option* pLimit =
        cli.add_option("--memory-limit", memoryLimit,
                       "memory budget of decoded pictures: bytes, or with K, M or G (512M, 4G); "
                       "default 1G, or half the physical memory where that is less")
            ->type_name("SIZE");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    if (pLimit->count() > 0) {
        uint64_t budget = 0;
        std::string error;
        if (!ParseMemorySize(memoryLimit, &budget, &error)) {
            std::fprintf(stderr, "brino: --memory-limit: %s\n", error.c_str());
            return 2;
        }
        SetPictureBudget(budget);
    }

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
