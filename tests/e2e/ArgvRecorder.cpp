// A program for the end-to-end tests to start: it appends its working
// directory and argv[0] to the file named by BRINO_E2E_RECORD, then lingers
// a moment so the test can see that it outlives the launcher.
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
    std::fprintf(f, "cwd=%s\nargv0=%s\nppid=%d\n", cwd, argv[0], static_cast<int>(getppid()));
    std::fclose(f);
    sleep(1);
    return 0;
}
