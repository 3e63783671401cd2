// Running the frames of a build side by side. `work` takes frames until none
// remain; RunOnWorkers calls it on up to `nMax` threads at once (the calling
// thread one of them) and returns when every call has returned. Where the
// C++ library has no threads (the Windows cross build's thread model), CMake
// picks FrameWorkersSingle.cpp, which calls it once on the calling thread.
#pragma once

#include <functional>

void RunOnWorkers(unsigned nMax, const std::function<void()>& work);
