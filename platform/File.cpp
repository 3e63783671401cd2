// CFile over the C library's descriptors, which POSIX and Windows share;
// what differs (open flags, the length of a large file) is in HostFile.h.

#include "platform/File.h"

#include "platform/DosPath.h"
#include "platform/HostFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Atomic: frames may be loaded on several threads at once.
std::atomic<long> g_openFiles{0};
} // namespace

CFile::CFile() : m_hFile(-1) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(-1) {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

CFile::~CFile() {
    if (m_hFile >= 0) {
        ::close(m_hFile);
        --g_openFiles;
    }
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_hFile >= 0)
        Close();
    m_strFileName = lpszFileName ? lpszFileName : "";
    int flags = host_file::kOpenFlags;
    switch (nOpenFlags & 3) {
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY | host_file::kOpenNoWait;
        break;
    }
    const bool bReadOnly = (nOpenFlags & 3) == modeRead;
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    int err = 0;
    int fd = -1;
    if (m_strFileName.empty()) {
        err = ENOENT;
    } else {
        std::string host = ResolveDosPath(m_strFileName.c_str());
        do {
            fd = ::open(host.c_str(), flags, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            err = errno;
        } else {
            // Data is read from regular files only: a FIFO or a device in a
            // data file's place (a link to /dev/zero) would block or never
            // end, and its length says nothing. Writing may go to a device.
            struct stat st;
            if (::fstat(fd, &st) != 0)
                err = errno;
            else if (S_ISDIR(st.st_mode))
                err = EISDIR;
            else if (bReadOnly && !S_ISREG(st.st_mode))
                err = EACCES;
            if (err != 0) {
                ::close(fd);
                fd = -1;
            } else if (bReadOnly) {
                host_file::ClearNoWait(fd);
            }
        }
    }
    if (fd < 0) {
        if (pError != NULL) {
            pError->m_cause = CFileException::OsErrorToCause(err);
            pError->m_lOsError = err;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    m_hFile = fd;
    ++g_openFiles;
    return TRUE;
}

void CFile::ThrowOsError(int err) const {
    throw CFileException(CFileException::OsErrorToCause(err), err, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_hFile < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::read(m_hFile, p + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (m_hFile < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(m_hFile, p + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            ThrowOsError(ENOSPC);
        done += static_cast<UINT>(n);
    }
}

LONG CFile::Seek(int64_t lOff, UINT nFrom) {
    if (m_hFile < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    int64_t base = 0;
    if (nFrom == current)
        base = GetPosition();
    else if (nFrom == end)
        base = GetLength();
    else if (nFrom != begin)
        ThrowOsError(EINVAL);
    int64_t target = base + lOff;
    if (target < 0 || target > kMaxPosition)
        throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
    if (::lseek(m_hFile, static_cast<off_t>(target), SEEK_SET) < 0)
        ThrowOsError(errno);
    return static_cast<LONG>(target);
}

LONG CFile::GetPosition() const {
    off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        ThrowOsError(errno);
    return static_cast<LONG>(pos > kMaxPosition ? kMaxPosition : pos);
}

DWORD CFile::GetLength() const {
    if (m_hFile < 0)
        ThrowOsError(EBADF);
    int64_t size = host_file::Length(m_hFile);
    if (size < 0)
        ThrowOsError(errno);
    return size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<DWORD>(size);
}

void CFile::Close() {
    if (m_hFile >= 0) {
        int rc = ::close(m_hFile);
        m_hFile = -1;
        --g_openFiles;
        if (rc != 0 && errno != EINTR)
            ThrowOsError(errno);
    }
}

long CFile::OpenCount() {
    return g_openFiles;
}
