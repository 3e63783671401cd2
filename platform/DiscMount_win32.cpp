// Windows mounts disc images itself (see DiscMount.h): brino never does.

#include "platform/DiscMount.h"

std::string MountDiscImage(const std::string&, const std::string&, int) {
    return std::string();
}
