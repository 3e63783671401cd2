// _spawnlp: the arguments collected, the program found, the start handed to
// the installed Backend.

#include "platform/window/Process.h"

#include "platform/ProgramSearch.h"
#include "platform/window/Backend.h"

#include <cerrno>
#include <cstdarg>
#include <string>
#include <vector>

intptr_t _spawnlp(int mode, const char* cmdname, const char* arg0, ...) {
    std::vector<std::string> argv;
    if (arg0 != NULL) {
        argv.push_back(arg0);
        va_list ap;
        va_start(ap, arg0);
        // The caller must end the list with a null pointer, which stops this loop. With a NULL
        // arg0 nothing further is read and argv stays empty.
        while (const char* a = va_arg(ap, const char*))
            argv.push_back(a);
        va_end(ap);
    }
    // An empty argument list is refused with EINVAL just like another mode.
    if (mode != _P_NOWAIT || argv.empty()) {
        errno = EINVAL;
        return -1;
    }
    std::string host = FindProgram(cmdname);
    if (host.empty())
        return -1;
    return AfxGetBackend().StartProcess(host, argv);
}
