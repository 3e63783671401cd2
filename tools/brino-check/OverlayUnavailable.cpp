// The stand-in for builds without a PNG library (the Windows cross build).
#include "tools/brino-check/Overlay.h"

bool WriteOverlay(const DataCheckReport&, const std::string&, std::string* pError) {
    *pError = "--overlay is not available in this build (no PNG library)";
    return false;
}
