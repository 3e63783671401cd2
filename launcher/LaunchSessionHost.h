// Where the view finds its run's LaunchSession: the frame that holds it.
// The application's frame is one; a view in any other frame (a test's, a
// tool's) runs with the session's defaults.
#pragma once

#include "launcher/core/LaunchSession.h"

class CLaunchSessionHost {
public:
    virtual LaunchSession& GetLaunchSession() = 0;

protected:
    ~CLaunchSessionHost() = default;
};
