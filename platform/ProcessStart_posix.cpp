// Starting a program on POSIX: the double fork with a close-on-exec pipe
// that reports the program's id and, when exec fails, its errno; see
// ProcessStart.h.

#include "platform/ProcessStart.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes all of `len` bytes; async-signal-safe.
void WriteAll(int fd, const void* p, size_t len) {
    const char* c = static_cast<const char*>(p);
    while (len > 0) {
        ssize_t n = ::write(fd, c, len);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        c += n;
        len -= static_cast<size_t>(n);
    }
}

// Reads up to `len` bytes until end of file; returns the count.
size_t ReadAll(int fd, void* p, size_t len) {
    char* c = static_cast<char*>(p);
    size_t got = 0;
    while (got < len) {
        ssize_t n = ::read(fd, c + got, len - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got;
}

} // namespace

intptr_t StartDetachedProcess(const std::string& hostPath, const std::vector<std::string>& argv) {
    if (hostPath.empty() || argv.empty()) {
        errno = EINVAL;
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;

    pid_t middle = ::fork();
    if (middle < 0) {
        int err = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        errno = err;
        return -1;
    }
    if (middle == 0) {
        // Intermediate child: start the program and leave at once.
        ::close(fds[0]);
        pid_t program = ::fork();
        if (program < 0) {
            int err = errno;
            pid_t none = -1;
            WriteAll(fds[1], &none, sizeof none);
            WriteAll(fds[1], &err, sizeof err);
            ::_exit(127);
        }
        if (program == 0) {
            // The program reports its id itself, so that its errno after a
            // failed exec always follows the id on the pipe.
            pid_t self = ::getpid();
            WriteAll(fds[1], &self, sizeof self);
            ::setsid();
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execv(hostPath.c_str(), args.data());
            int err = errno;
            WriteAll(fds[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(0);
    }

    ::close(fds[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    pid_t program = -1;
    size_t got = ReadAll(fds[0], &program, sizeof program);
    int err = 0;
    // The pipe reaches end of file when the program's exec succeeded (the
    // descriptor is close-on-exec) or when it wrote its errno and exited.
    size_t gotErr = ReadAll(fds[0], &err, sizeof err);
    ::close(fds[0]);
    if (got != sizeof program || program < 0) {
        errno = (gotErr == sizeof err && err != 0) ? err : ECHILD;
        return -1;
    }
    if (gotErr == sizeof err) {
        errno = err;
        return -1;
    }
    return static_cast<intptr_t>(program);
}
