// A program for the end-to-end tests to start: it appends its working
// directory, argv[0], its other arguments (argv1=..., one line each) and
// their count to the file named by BRINO_E2E_RECORD, then lingers a moment
// so the test can see that it outlives the launcher. Installed under the
// name of the desktop's opener, it stands in for it.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* record = std::getenv("BRINO_E2E_RECORD");
    char cwd[4096];
    if (record == nullptr || getcwd(cwd, sizeof cwd) == nullptr || argc < 1)
        return 2;
    FILE* f = std::fopen(record, "a");
    if (f == nullptr)
        return 2;
    std::fprintf(f, "cwd=%s\nargv0=%s\nargc=%d\nppid=%d\n", cwd, argv[0], argc,
                 static_cast<int>(getppid()));
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "argv%d=%s\n", i, argv[i]);
    std::fclose(f);
    sleep(1);
    return 0;
}
