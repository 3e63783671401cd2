// DOS paths on Windows: the system reads them natively (backslashes, any
// case), so they are used as written.

#include "platform/DosPath.h"

std::string ResolveDosPath(const char* lpszPath) {
    return lpszPath ? lpszPath : "";
}
