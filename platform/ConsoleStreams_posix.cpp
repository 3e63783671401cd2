// POSIX programs always have their streams: nothing to do.

#include "platform/ConsoleStreams.h"

void AttachConsoleStreams() {}
