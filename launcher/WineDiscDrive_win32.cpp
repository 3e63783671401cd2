// Windows runs programs itself: no drive is made (see WineDiscDrive.h).

#include "launcher/WineDiscDrive.h"

std::vector<std::string> WineDiscArgv(const StartPlan& plan, std::string* pNote) {
    pNote->clear();
    return plan.argv;
}
