// Which file a path names, as far as a cache kept for one run needs to
// know: size, modification time and file number. The sound call and the
// SDL desktop keep what they learnt of a wave file under its path and use
// it again only while the identity is the same, so a file replaced during
// the run is read afresh.
#pragma once

#include <sys/stat.h>

struct FileIdentity {
    long long size = 0;
    long long mtime = 0;
    unsigned long long ino = 0;

    static FileIdentity Of(const struct stat& st) {
        FileIdentity id;
        id.size = static_cast<long long>(st.st_size);
        id.mtime = static_cast<long long>(st.st_mtime);
        id.ino = static_cast<unsigned long long>(st.st_ino);
        return id;
    }
    bool operator==(const FileIdentity& o) const {
        return size == o.size && mtime == o.mtime && ino == o.ino;
    }
};
