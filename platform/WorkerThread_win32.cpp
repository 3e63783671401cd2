// Worker threads on Windows: CreateThread with a 256 KiB stack reservation
// (a 32-bit process's address space is the scarce thing, and the jobs need
// little stack); the processor count from the process's affinity mask.
#include "platform/WorkerThread.h"

#include <windows.h>

#include <new>

namespace {

struct StartArgs {
    void (*fn)(void*);
    void* arg;
};

DWORD WINAPI ThreadMain(LPVOID p) {
    StartArgs args = *static_cast<StartArgs*>(p);
    delete static_cast<StartArgs*>(p);
    args.fn(args.arg);
    return 0;
}

const SIZE_T kStackReserve = 256 * 1024;

} // namespace

WorkerHandle StartWorker(void (*fn)(void*), void* arg) {
    StartArgs* args = new (std::nothrow) StartArgs{fn, arg};
    if (args == NULL)
        return NULL;
    HANDLE h = CreateThread(NULL, kStackReserve, ThreadMain, args,
                            STACK_SIZE_PARAM_IS_A_RESERVATION, NULL);
    if (h == NULL) {
        delete args;
        return NULL;
    }
    return h;
}

void JoinWorker(WorkerHandle hWorker) {
    if (hWorker == NULL)
        return;
    WaitForSingleObject(static_cast<HANDLE>(hWorker), INFINITE);
    CloseHandle(static_cast<HANDLE>(hWorker));
}

unsigned GetProcessorCount() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned n = 0;
        for (; process != 0; process &= process - 1)
            ++n;
        return n;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}
