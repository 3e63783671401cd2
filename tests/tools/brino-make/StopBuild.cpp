// brino_make_stop STEP PROJECT OUTDIR: builds as brino-make build does and
// ends the process at once when the writer reaches STEP (WriterStep's
// number), as a power cut or a kill would: no cleanup runs. Exit status 3
// when it stopped there, else 0 or 1 as the build went.
#include "tools/brino-make/Build.h"
#include "tools/brino-make/DataDirWriter.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: brino_make_stop STEP PROJECT OUTDIR\n");
        return 2;
    }
    const int stopAt = std::atoi(argv[1]);
    SetWriterStepHook([stopAt](WriterStep step) {
        if (static_cast<int>(step) == stopAt)
            std::_Exit(3);
    });
    BuildResult result;
    const bool ok = BuildDataDir(argv[2], argv[3], BuildOptions(), &result);
    for (const std::string& p : result.problems)
        std::fprintf(stderr, "%s\n", p.c_str());
    return ok ? 0 : 1;
}
