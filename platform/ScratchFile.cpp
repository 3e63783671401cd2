// Scratch files over the C library's descriptors, which POSIX and Windows
// share: O_CREAT | O_EXCL refuses any name that exists, a symbolic link
// (dangling or not) included.

#include "platform/ScratchFile.h"

#include "platform/FileRename.h"
#include "platform/HostFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// WriteNew does the actual writing: it creates the file exclusively, writes all the bytes and
// deletes the file again if that fails. WriteScratchFile calls it with one name after another
// until one is free, and WriteFileWhole renames the result over the target. *pErr counts only
// after a false return: a success on a later name leaves EEXIST in it.
bool WriteNew(const std::string& hostPath, const void* pData, size_t nSize, int mode, int* pErr) {
    int fd;
    do {
        fd = ::open(hostPath.c_str(), host_file::kOpenFlags | O_WRONLY | O_CREAT | O_EXCL, mode);
    } while (fd < 0 && errno == EINTR);
    // Returns before the removal below, since a file that already held the name is not ours to
    // delete.
    if (fd < 0) {
        *pErr = errno;
        return false;
    }
    const char* p = static_cast<const char*>(pData);
    size_t done = 0;
    int err = 0;
    while (done < nSize) {
        // At most 1 GiB a call, so the count fits the unsigned cast: 2.5 GiB goes out as 1, 1 and
        // 0.5.
        const size_t chunk = nSize - done < (1u << 30) ? nSize - done : (1u << 30);
        const auto n = ::write(fd, p + done, static_cast<unsigned>(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk instead of being
            // retried forever.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Closing can report a late write error; an earlier one takes precedence.
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        std::remove(hostPath.c_str());
        *pErr = err;
        return false;
    }
    return true;
}

} // namespace

bool WriteNewFile(const std::string& hostPath, const void* pData, size_t nSize, int* pErr) {
    return WriteNew(hostPath, pData, nSize, 0644, pErr);
}

bool WriteScratchFile(const std::string& hostTarget, const void* pData, size_t nSize,
                      bool bExecutable, std::string* pScratch, int* pErr) {
    const int mode = bExecutable ? 0755 : 0644;
    for (int n = 1; n <= 100; ++n) {
        const std::string scratch =
            hostTarget + ".partial" + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (WriteNew(scratch, pData, nSize, mode, pErr)) {
            // The mode asked for, whatever the umask took away.
            if (bExecutable)
                ::chmod(scratch.c_str(), mode);
            *pScratch = scratch;
            return true;
        }
        // Only a taken name is worth another try. After 100 taken names, EEXIST stays in *pErr.
        if (*pErr != EEXIST)
            return false;
    }
    return false;
}

bool WriteFileWhole(const std::string& hostTarget, const void* pData, size_t nSize,
                    bool bExecutable, int* pErr) {
    std::string scratch;
    if (!WriteScratchFile(hostTarget, pData, nSize, bExecutable, &scratch, pErr))
        return false;
    if (!RenameFile(scratch.c_str(), hostTarget.c_str())) {
        *pErr = errno;
        // Runs after errno is saved, as remove may overwrite it.
        std::remove(scratch.c_str());
        return false;
    }
    return true;
}
