// A Windows program for the end-to-end tests under Wine, in two roles:
// - started by the launcher, it appends its working directory, argv[0] and
//   its other arguments to the file named by BRINO_E2E_RECORD (the same record as the Linux
//   recorder writes), and its drive's type and label, then lingers a moment so the test can see
//   that it outlives the launcher;
// - run as `WineRecorder --metrics`, it prints what the launcher's frame
//   rule reads from the desktop (frame borders, caption, work area), so the
//   test can compute where the window must be.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int PrintMetrics() {
    RECT work;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        return 2;
    std::printf("cxdlgframe=%d\ncydlgframe=%d\ncycaption=%d\nwork=%ld,%ld,%ld,%ld\n",
                GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME),
                GetSystemMetrics(SM_CYCAPTION), work.left, work.top, work.right, work.bottom);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--metrics") == 0)
        return PrintMetrics();
    const char* record = std::getenv("BRINO_E2E_RECORD");
    char cwd[MAX_PATH];
    if (record == nullptr || GetCurrentDirectoryA(sizeof cwd, cwd) == 0 || argc < 1)
        return 2;
    FILE* f = std::fopen(record, "a");
    if (f == nullptr)
        return 2;
    std::fprintf(f, "cwd=%s\nargv0=%s\nargc=%d\n", cwd, argv[0], argc);
    // The drive it runs from: its type (5 is a CD-ROM drive) and label, as
    // an installer looking for its CD sees them.
    char root[4] = {cwd[0], ':', '\\', '\0'};
    char label[MAX_PATH + 1] = "";
    if (cwd[1] == ':') {
        GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0);
        std::fprintf(f, "drivetype=%u\nlabel=%s\n", GetDriveTypeA(root), label);
    }
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "argv%d=%s\n", i, argv[i]);
    std::fclose(f);
    Sleep(1000);
    return 0;
}
