// The executable's name from its path; the path itself comes from the
// system's half.

#include "platform/ModulePath.h"

std::string ModuleName() {
    std::string path = ModulePath();
    std::string name = path.substr(path.find_last_of(kModulePathSeparators) + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}
