// DiscImage: the files of a CD image, read without mounting it.
//
// An image is an ISO 9660 file (.iso and the like) or a cue sheet with its
// BIN (data track of 2048- or 2352-byte sectors). Names come from Rock
// Ridge or Joliet where the image has them, from the ISO 9660 records
// otherwise, with the ";1" version and a bare trailing dot dropped. Find
// matches DOS paths ("FILES\BRINO.INI") ignoring ASCII case, as a data
// directory on disk is matched.
//
// Decisions:
// - The image is outside input. Open reads the whole tree once and refuses
//   the image (with a message naming what is wrong) when a directory is
//   entered twice (a loop), a directory or file lies past the image's end,
//   a directory is larger than kMaxDirectoryBytes, the tree is deeper than
//   kMaxDepth or holds more than kMaxEntries entries, or a name is empty,
//   "." or "..", or holds '/', '\' or a control character, or repeats in
//   its directory. Memory stays within those bounds whatever the image says.
// - Symbolic links (Rock Ridge) are listed as links and never followed.
// - An image holding only UDF, or no ISO 9660 volume at all, is refused
//   with a message saying so.
// - Builds without the ISO 9660 reader (see platform/CMakeLists.txt) refuse
//   every image with a message saying this build reads none.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DiscImage {
public:
    static const size_t kMaxEntries = 200000;
    static const int kMaxDepth = 64;
    static const uint32_t kMaxDirectoryBytes = 4u << 20;

    struct Entry {
        std::string path; // within the image, '/'-separated, no leading '/'
        std::string name; // the last component
        bool bDirectory = false;
        bool bLink = false;
        uint32_t lsn = 0;        // first sector
        uint32_t size = 0;       // bytes
        bool bExecutable = true; // Rock Ridge's mode says so; true without one
    };

    virtual ~DiscImage() = default;

    // Opens IMAGE (an .iso or a .cue). Returns nullptr with *pError set (a
    // sentence without the image's name) when it cannot be read.
    static std::unique_ptr<DiscImage> Open(const std::string& image, std::string* pError);
    // Whether PATH names what Open takes rather than a directory: a regular
    // file (the launcher's data is always a directory).
    static bool LooksLikeImage(const std::string& path);

    // Every file, directory and link, parents before children.
    virtual const std::vector<Entry>& Entries() const = 0;
    // The volume label (may be empty).
    virtual const std::string& VolumeLabel() const = 0;
    // The file that holds the sectors: the image itself, or a cue sheet's BIN.
    virtual const std::string& DataFile() const = 0;
    // The entry at DOS or POSIX path PATH, matched ignoring ASCII case;
    // nullptr if none. "" and "." are the root, which has no entry. A name
    // with bytes beyond ASCII is also tried as the data's code page reads it
    // (CodePage.h), as a data directory on disk is matched.
    const Entry* Find(const std::string& path) const;
    // The folder holding FILES\BRINO.INI, as `brino DIR` looks for it: ""
    // (the root) when the root does, otherwise the one top-level folder that
    // does; "" when none or several do.
    std::string DataFolder() const;
    // Hands the file's bytes to SINK in pieces, in order. Returns false
    // with *pError set when the image cannot be read or SINK returns false.
    virtual bool ReadFile(const Entry& entry,
                          const std::function<bool(const uint8_t*, size_t)>& sink,
                          std::string* pError) const = 0;
    // Copies up to N bytes of the file ENTRY from OFFSET into BUF: the count
    // copied (0 at or past the file's end), or -1 when the image cannot be
    // read there. Safe from several threads at once (frames load so).
    virtual long ReadAt(const Entry& entry, uint64_t offset, uint8_t* pBuf, size_t n) const = 0;
    // The whole file in memory (for small files); false with *pError set.
    bool ReadAll(const Entry& entry, std::vector<uint8_t>* pBytes, std::string* pError) const;
};
