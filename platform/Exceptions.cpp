/*
 * Sorts errno values into the cause codes of CFileException, several to one: ENOTDIR and ELOOP
 * both end as badPath, and a value with no case of its own as generic, so only the raw number kept
 * beside the cause tells them apart.
 */
#include "platform/Exceptions.h"

#include <cerrno>

int CFileException::OsErrorToCause(long lOsError) {
    switch (lOsError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EINVAL:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case ENOSPC:
#ifdef EDQUOT // not in the Windows run-time library
    case EDQUOT:
#endif
    case EFBIG:
        return diskFull;
    default:
        return generic;
    }
}
