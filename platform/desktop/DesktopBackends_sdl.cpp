// The desktops of the Linux build: SDL2.

#include "platform/desktop/DesktopBackends.h"

#include "platform/sdl/SdlBackend.h"

namespace {

std::unique_ptr<Backend> OpenSdl(std::string* pError) {
    return SdlBackend::Create(pError);
}

} // namespace

std::vector<DesktopBackend> DesktopBackends() {
    return {DesktopBackend{"sdl", OpenSdl}};
}
