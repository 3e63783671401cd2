// Open flags and file length on POSIX (see HostFile.h).

#include "platform/HostFile.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace host_file {

const int kOpenFlags = O_CLOEXEC;
const int kOpenNoWait = O_NONBLOCK;

void ClearNoWait(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

int64_t Length(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return -1;
    return st.st_size;
}

} // namespace host_file
