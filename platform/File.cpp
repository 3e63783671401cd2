// CFile over the C library's descriptors, which POSIX and Windows share;
// what differs (open flags, the length of a large file) is in HostFile.h.

#include "platform/File.h"

#include "platform/DosPath.h"
#include "platform/HostFile.h"
#include "platform/ImageDirectory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Atomic: frames may be loaded on several threads at once.
std::atomic<long> g_openFiles{0};
// Opens HOST with FLAGS into *pFd: 0, or the error.
int OpenHost(const std::string& host, int flags, bool bReadOnly, int* pFd) {
    int fd;
    // A signal can interrupt open before it has done anything, so EINTR means trying again. The
    // 0644 counts only when FLAGS holds O_CREAT.
    do {
        fd = ::open(host.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    // Data is read from regular files only: a FIFO or a device in a data
    // file's place (a link to /dev/zero) would block or never end, and its
    // length says nothing. Writing may go to a device.
    int err = 0;
    // Asked of the descriptor rather than the path, so the answer is about the very file that was
    // opened, even if the name is replaced meanwhile.
    struct stat st;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (bReadOnly && !S_ISREG(st.st_mode))
        err = EACCES;
    if (err != 0) {
        ::close(fd);
        return err;
    }
    // Open adds kOpenNoWait for reading so that opening a FIFO returns at once; past the check
    // above the file is a regular one and the flag can go.
    if (bReadOnly)
        host_file::ClearNoWait(fd);
    *pFd = fd;
    return 0;
}

} // namespace

// A file of the disc image in use: its entry and a position, with one
// sector read ahead, since the configuration is read a byte at a time.
struct CFile::ImageFile {
    // Shared ownership keeps the image alive while this file is open, even if another becomes the
    // current one.
    std::shared_ptr<const DiscImage> disc;
    const DiscImage::Entry* pEntry = nullptr;
    // May lie beyond the end, since Seek checks only against kMaxPosition; Read then returns 0.
    int64_t pos = 0;
    std::vector<uint8_t> ahead;
    // File offset of ahead[0]: the buffer covers aheadPos up to, but not including, aheadPos +
    // ahead.size().
    int64_t aheadPos = 0;

    // The count read, or -1 (EIO) when the image cannot be read.
    long Read(uint8_t* p, UINT n);
};

// Takes what the buffer holds, then reads the rest straight into P. With bytes 0 to 2047 buffered,
// pos 2040 and n 10 in a longer file, 8 bytes come from the buffer and 2 from the image, and pos
// becomes 2050. The next small read misses the buffer and refills it from 2050, so it need not
// start on a sector boundary.
long CFile::ImageFile::Read(uint8_t* p, UINT n) {
    const int64_t size = pEntry->size;
    if (pos >= size || n == 0)
        return 0;
    UINT done = 0;
    // Served from the sector read ahead where it holds the position.
    if (pos >= aheadPos && pos < aheadPos + static_cast<int64_t>(ahead.size())) {
        const size_t at = static_cast<size_t>(pos - aheadPos);
        const UINT take = static_cast<UINT>(std::min<size_t>(n, ahead.size() - at));
        std::memcpy(p, ahead.data() + at, take);
        done = take;
    } else if (n < 2048) {
        ahead.resize(2048);
        const long got = disc->ReadAt(*pEntry, static_cast<uint64_t>(pos), ahead.data(), 2048);
        if (got < 0) {
            // Emptied because the buffer already has its new size but aheadPos is still the old
            // one: a later read would take these bytes for file data.
            ahead.clear();
            return -1;
        }
        // Cut to what arrived, so that near the end of the file the buffer never claims bytes that
        // were not read.
        ahead.resize(static_cast<size_t>(got));
        aheadPos = pos;
        const UINT take = static_cast<UINT>(std::min<size_t>(n, ahead.size()));
        std::memcpy(p, ahead.data(), take);
        done = take;
    }
    // pos moves only after the loop, so a failed read leaves the position where it was.
    while (done < n && pos + done < size) {
        const long got =
            disc->ReadAt(*pEntry, static_cast<uint64_t>(pos + done), p + done, n - done);
        if (got < 0)
            return -1;
        // No progress before the recorded size: stop with a short count instead of looping for
        // ever.
        if (got == 0)
            break;
        done += static_cast<UINT>(got);
    }
    pos += done;
    return static_cast<long>(done);
}

CFile::CFile() : m_hFile(-1) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(-1) {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

// Closes directly instead of through Close, which can throw; an exception leaving a destructor
// would end the program.
CFile::~CFile() {
    if (m_pImage)
        --g_openFiles;
    if (m_hFile >= 0) {
        ::close(m_hFile);
        --g_openFiles;
    }
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (IsOpen())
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
    // modeCreate alone empties an existing file; modeNoTruncate keeps its content. For example
    // modeCreate | modeWrite (0x1001) gives O_WRONLY, O_CREAT and O_TRUNC.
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
        // The image is asked first, and its refusal is final: only -1, a path outside it, goes on
        // to the host's file system.
        const int imageErr = OpenInImage(host, nOpenFlags);
        if (imageErr == 0)
            return TRUE;
        if (imageErr > 0)
            err = imageErr; // the image's file, refused
        else
            err = OpenHost(host, flags, bReadOnly, &fd);
    }
    // fd is still -1 after any failure, whether from an empty name, the image or the host, so all
    // are reported here.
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

int CFile::OpenInImage(const std::string& host, UINT nOpenFlags) {
    const DiscImage::Entry* pEntry = nullptr;
    switch (FindInImage(host, &pEntry)) {
    case ImagePlace::kNotInImage:
        return -1;
    case ImagePlace::kMissing:
        // A missing name is an ordinary failure for reading, but for writing it would mean
        // creating a file on the disc.
        return (nOpenFlags & 3) == modeRead ? ENOENT : EROFS;
    case ImagePlace::kRoot:
        return EISDIR;
    case ImagePlace::kEntry:
        break;
    }
    if ((nOpenFlags & 3) != modeRead)
        return EROFS; // a disc is read-only
    if (pEntry->bDirectory)
        return EISDIR;
    std::unique_ptr<ImageFile> file(new ImageFile);
    file->disc = CurrentImage();
    file->pEntry = pEntry;
    // The image in use may have changed between the look-up and now.
    if (!file->disc || FindInImage(host, &pEntry) != ImagePlace::kEntry || pEntry != file->pEntry)
        return ENOENT;
    // Handed over only after the last check: an earlier return frees the local object and leaves
    // the CFile closed and the count untouched.
    m_pImage = std::move(file);
    ++g_openFiles;
    return 0;
}

void CFile::ThrowOsError(int err) const {
    throw CFileException(CFileException::OsErrorToCause(err), err, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_pImage) {
        const long got = m_pImage->Read(static_cast<uint8_t*>(lpBuf), nCount);
        if (got < 0)
            ThrowOsError(EIO);
        return static_cast<UINT>(got);
    }
    if (m_hFile < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    // Loops because read may give less than asked; a short count returned to the caller therefore
    // means the end of the file.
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

// Returns only when all nCount bytes are written; when it throws, part of them may already be in
// the file.
void CFile::Write(const void* lpBuf, UINT nCount) {
    if (m_pImage)
        ThrowOsError(EBADF); // opened for reading only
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

// Works out the target in 64 bits and checks it before moving anything, so a refused seek keeps
// the old position. Seek(-10, end) on 100 bytes gives 90; one byte past 0x7FFFFFFF is refused
// instead of wrapping to a negative LONG. A target beyond the end of the file is allowed.
LONG CFile::Seek(int64_t lOff, UINT nFrom) {
    if (!IsOpen())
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
    // The read-ahead buffer stays and still serves the new position if it covers it.
    if (m_pImage)
        m_pImage->pos = target;
    else if (::lseek(m_hFile, static_cast<off_t>(target), SEEK_SET) < 0)
        ThrowOsError(errno);
    return static_cast<LONG>(target);
}

LONG CFile::GetPosition() const {
    if (m_pImage)
        return static_cast<LONG>(m_pImage->pos > kMaxPosition ? kMaxPosition : m_pImage->pos);
    off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        ThrowOsError(errno);
    return static_cast<LONG>(pos > kMaxPosition ? kMaxPosition : pos);
}

DWORD CFile::GetLength() const {
    if (m_pImage)
        return m_pImage->pEntry->size;
    if (m_hFile < 0)
        ThrowOsError(EBADF);
    int64_t size = host_file::Length(m_hFile);
    if (size < 0)
        ThrowOsError(errno);
    // A longer file reports the largest DWORD instead of a length cut to its low 32 bits.
    return size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<DWORD>(size);
}

void CFile::Close() {
    if (m_pImage) {
        m_pImage.reset();
        --g_openFiles;
    }
    if (m_hFile >= 0) {
        int rc = ::close(m_hFile);
        // Cleared before the error is looked at, so that after a throw neither the destructor nor
        // a second Close closes a descriptor number that may by then belong to another file.
        m_hFile = -1;
        --g_openFiles;
        if (rc != 0 && errno != EINTR)
            ThrowOsError(errno);
    }
}

long CFile::OpenCount() {
    return g_openFiles;
}
