// Open flags and file length on Windows (see HostFile.h): files open in
// binary mode; there is no close-on-exec, and not inheriting keeps the
// descriptor from started programs all the same. Opens never wait for a
// writer.

#include "platform/HostFile.h"

#include <fcntl.h>
#include <io.h>

namespace host_file {

const int kOpenFlags = O_BINARY | O_NOINHERIT;
const int kOpenNoWait = 0;

void ClearNoWait(int) {}

int64_t Length(int fd) {
    return ::_filelengthi64(fd);
}

} // namespace host_file
