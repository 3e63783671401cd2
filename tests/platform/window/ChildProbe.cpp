// A program for the process tests: writes its working directory, its
// argv[0] and its argument count, one per line, to the file that
// BRINO_PROBE_OUT names, and exits.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* out = std::getenv("BRINO_PROBE_OUT");
    if (out == nullptr)
        return 2;
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr)
        return 3;
    std::FILE* f = std::fopen(out, "w");
    if (f == nullptr)
        return 4;
    std::fprintf(f, "%s\n%s\n%d\n", cwd, argc > 0 ? argv[0] : "", argc);
    std::fclose(f);
    return 0;
}
