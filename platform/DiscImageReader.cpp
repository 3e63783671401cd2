// DiscImage over libcdio's ISO 9660 reader (see DiscImage.h). libcdio
// reads the volume descriptors, directory records and their Joliet and
// Rock Ridge names; this file bounds what it is asked to read, so that a
// hostile image costs neither unbounded memory nor a loop.

#include "platform/CueSheet.h"
#include "platform/DiscImage.h"

#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>

namespace {

const uint32_t kBlock = ISO_BLOCKSIZE;
// libcdio writes its complaints to stderr; ours are the messages instead.
void QuietLog(cdio_log_level_t, const char*) {}

struct StatFree {
    void operator()(iso9660_stat_t* p) const { iso9660_stat_free(p); }
};
using StatPtr = std::unique_ptr<iso9660_stat_t, StatFree>;

struct ListFree {
    void operator()(CdioList_t* p) const { iso9660_filelist_free(p); }
};
using ListPtr = std::unique_ptr<CdioList_t, ListFree>;

std::string Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The entry of DIR named NAME ignoring ASCII case (cue sheets were often
// written on systems that ignore it); NAME itself when none matches.
std::string FindBeside(const std::string& dir, const std::string& name) {
    struct stat st;
    std::string exact = dir + "/" + name;
    if (::stat(exact.c_str(), &st) == 0)
        return exact;
    std::string found = exact;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (struct dirent* e = ::readdir(d))
            if (::strcasecmp(e->d_name, name.c_str()) == 0) {
                found = dir + "/" + e->d_name;
                break;
            }
        ::closedir(d);
    }
    return found;
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && ::strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// The name as users see it: ISO 9660's ";1" version and the dot of a name
// without extension ("README.;1") dropped.
std::string CleanName(std::string name) {
    size_t semi = name.rfind(';');
    if (semi != std::string::npos && semi + 1 < name.size()) {
        bool digits = true;
        for (size_t i = semi + 1; i < name.size(); ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(name[i]));
        if (digits) {
            name.erase(semi);
            if (!name.empty() && name.back() == '.')
                name.pop_back();
        }
    }
    return name;
}

bool SafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// Whether the image's volume recognition area names UDF (NSR02, NSR03),
// for the message when no ISO 9660 volume is found.
bool HoldsUdf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    for (uint32_t sector = 16; sector < 32 && in; ++sector) {
        char id[6] = {};
        in.seekg(static_cast<std::streamoff>(sector) * kBlock + 1);
        if (!in.read(id, 5))
            break;
        if (std::strncmp(id, "NSR02", 5) == 0 || std::strncmp(id, "NSR03", 5) == 0)
            return true;
    }
    return false;
}

class IsoImage : public DiscImage {
public:
    IsoImage(iso9660_t* p, uint64_t nBlocks, bool bRaw, const std::string& dataFile)
        : m_p(p), m_nBlocks(nBlocks), m_bRaw(bRaw), m_dataFile(dataFile) {}
    ~IsoImage() override { iso9660_close(m_p); }

    bool Load(std::string* pError);

    const std::vector<Entry>& Entries() const override { return m_entries; }
    const std::string& VolumeLabel() const override { return m_label; }
    const std::string& DataFile() const override { return m_dataFile; }
    bool ReadFile(const Entry& entry, const std::function<bool(const uint8_t*, size_t)>& sink,
                  std::string* pError) const override;
    long ReadAt(const Entry& entry, uint64_t offset, uint8_t* pBuf, size_t n) const override;

private:
    // Reads COUNT whole sectors from LSN into P; false when the image ends
    // or fails first. Callers hold m_read.
    bool ReadSectors(uint8_t* p, lsn_t lsn, uint32_t count) const;

    bool Within(const iso9660_stat_t& st) const {
        return static_cast<uint64_t>(st.lsn) + (st.size + kBlock - 1) / kBlock <= m_nBlocks;
    }
    bool CheckDirectory(const iso9660_stat_t& st, const std::string& shown, std::string* pError);

    iso9660_t* m_p;
    uint64_t m_nBlocks;
    // Raw sectors (2352 bytes): libcdio takes the data out of one at a
    // time only.
    bool m_bRaw;
    std::string m_dataFile;
    std::vector<Entry> m_entries;
    std::string m_label;
    std::set<uint32_t> m_visited;
    // libcdio reads through one stream position: one read at a time.
    mutable std::mutex m_read;
};

bool IsoImage::CheckDirectory(const iso9660_stat_t& st, const std::string& shown,
                              std::string* pError) {
    const std::string where = shown.empty() ? "the root directory" : shown;
    if (st.size > kMaxDirectoryBytes) {
        *pError = "the image is damaged: " + where + " claims " + std::to_string(st.size) +
                  " bytes, more than a directory may hold";
        return false;
    }
    if (!Within(st)) {
        *pError = "the image is damaged: " + where + " lies past the image's end";
        return false;
    }
    if (!m_visited.insert(st.lsn).second) {
        *pError = "the image is damaged: " + where + " leads back into a directory already read";
        return false;
    }
    return true;
}

bool IsoImage::Load(std::string* pError) {
    cdio_utf8_t* label = nullptr;
    if (iso9660_ifs_get_volume_id(m_p, &label) && label != nullptr) {
        m_label = label;
        while (!m_label.empty() && m_label.back() == ' ')
            m_label.pop_back();
    }
    std::free(label);

    StatPtr root(iso9660_ifs_stat(m_p, "/"));
    if (!root) {
        *pError = "the image is damaged: its root directory cannot be read";
        return false;
    }
    if (!CheckDirectory(*root, "", pError))
        return false;

    // Directories still to read: the path libcdio looks up (raw names), the
    // path users see, the depth. Read breadth-first, parents before children.
    struct Pending {
        std::string raw, shown;
        int depth;
    };
    std::vector<Pending> queue{{"/", "", 0}};
    for (size_t q = 0; q < queue.size(); ++q) {
        const Pending dir = queue[q];
        ListPtr list(iso9660_ifs_readdir(m_p, dir.raw.c_str()));
        if (!list) {
            *pError = "the image is damaged: directory /" + dir.shown + " cannot be read";
            return false;
        }
        std::set<std::string> names;
        CdioListNode_t* node;
        _CDIO_LIST_FOREACH(node, list.get()) {
            auto* st = static_cast<iso9660_stat_t*>(_cdio_list_node_data(node));
            const std::string raw = st->filename;
            if (raw == "." || raw == "..")
                continue; // the records of the directory itself and its parent
            const std::string name = CleanName(raw);
            const std::string shown = dir.shown.empty() ? name : dir.shown + "/" + name;
            if (!SafeName(name)) {
                *pError = "the image is damaged: /" + dir.shown + " holds an entry named \"" +
                          name + "\", which is no file name";
                return false;
            }
            if (!names.insert(name).second) {
                *pError = "the image is damaged: /" + shown + " is there twice";
                return false;
            }
            if (m_entries.size() >= kMaxEntries) {
                *pError = "the image holds more than " + std::to_string(kMaxEntries) +
                          " files and folders, more than brino reads from a disc";
                return false;
            }
            Entry e;
            e.path = shown;
            e.name = name;
            e.lsn = st->lsn;
            e.size = st->size;
            e.bLink =
                st->rr.b3_rock == yep && st->rr.psz_symlink != nullptr && st->rr.i_symlink > 0;
            e.bDirectory = !e.bLink && st->type == iso9660_stat_s::_STAT_DIR;
            if (st->rr.b3_rock == yep)
                e.bExecutable = (st->rr.st_mode & 0111) != 0;
            if (e.bDirectory) {
                if (dir.depth + 1 >= kMaxDepth) {
                    *pError = "the image is damaged: its folders nest deeper than " +
                              std::to_string(kMaxDepth) + " levels";
                    return false;
                }
                if (!CheckDirectory(*st, "/" + shown, pError))
                    return false;
                const std::string raw_path = dir.raw == "/" ? "/" + raw : dir.raw + "/" + raw;
                queue.push_back({raw_path, shown, dir.depth + 1});
            } else if (!e.bLink && !Within(*st)) {
                *pError = "the image is damaged: /" + shown + " lies past the image's end";
                return false;
            }
            m_entries.push_back(e);
        }
    }
    return true;
}

bool IsoImage::ReadFile(const Entry& entry, const std::function<bool(const uint8_t*, size_t)>& sink,
                        std::string* pError) const {
    if (entry.bDirectory || entry.bLink) {
        *pError = "/" + entry.path + " is not a file";
        return false;
    }
    const uint32_t kChunkBlocks = m_bRaw ? 1 : 32;
    std::vector<uint8_t> buffer(kChunkBlocks * kBlock);
    uint32_t left = entry.size;
    lsn_t lsn = entry.lsn;
    while (left > 0) {
        const uint32_t want = left < buffer.size() ? left : static_cast<uint32_t>(buffer.size());
        const uint32_t blocks = (want + kBlock - 1) / kBlock;
        bool ok;
        {
            std::lock_guard<std::mutex> lock(m_read);
            ok = ReadSectors(buffer.data(), lsn, blocks);
        }
        if (!ok) {
            *pError = "the image is damaged: /" + entry.path + " cannot be read";
            return false;
        }
        if (!sink(buffer.data(), want)) {
            *pError = "/" + entry.path + " could not be written";
            return false;
        }
        left -= want;
        lsn += blocks;
    }
    return true;
}

bool IsoImage::ReadSectors(uint8_t* p, lsn_t lsn, uint32_t count) const {
    if (static_cast<uint64_t>(lsn) + count > m_nBlocks)
        return false;
    // Raw sectors come out one at a time (see m_bRaw).
    const uint32_t step = m_bRaw ? 1 : count;
    for (uint32_t i = 0; i < count; i += step) {
        const long got = iso9660_iso_seek_read(m_p, p + static_cast<size_t>(i) * kBlock,
                                               static_cast<lsn_t>(lsn + i), step);
        if (got < static_cast<long>(step * kBlock))
            return false;
    }
    return true;
}

long IsoImage::ReadAt(const Entry& entry, uint64_t offset, uint8_t* pBuf, size_t n) const {
    if (entry.bDirectory || entry.bLink)
        return -1;
    if (offset >= entry.size || n == 0)
        return 0;
    const uint64_t left = entry.size - offset;
    // Within a file of at most 4 GiB, so the count fits a long on every build
    // once kept to 1 GiB a call (callers loop, as over read(2)).
    size_t want = n < left ? n : static_cast<size_t>(left);
    if (want > (1u << 30))
        want = 1u << 30;
    std::lock_guard<std::mutex> lock(m_read);
    size_t done = 0;
    uint8_t sector[kBlock];
    while (done < want) {
        const uint64_t pos = offset + done;
        const lsn_t lsn = static_cast<lsn_t>(entry.lsn + pos / kBlock);
        const size_t within = static_cast<size_t>(pos % kBlock);
        const size_t rest = want - done;
        if (within == 0 && rest >= kBlock) {
            // Whole sectors straight into the caller's buffer, 64 at most a
            // read, so no read is longer than the file's own bounds checked.
            uint32_t count = static_cast<uint32_t>(rest / kBlock);
            if (count > 64)
                count = 64;
            if (!ReadSectors(pBuf + done, lsn, count))
                return done > 0 ? static_cast<long>(done) : -1;
            done += static_cast<size_t>(count) * kBlock;
            continue;
        }
        if (!ReadSectors(sector, lsn, 1))
            return done > 0 ? static_cast<long>(done) : -1;
        size_t take = kBlock - within;
        if (take > rest)
            take = rest;
        std::memcpy(pBuf + done, sector + within, take);
        done += take;
    }
    return static_cast<long>(done);
}

// Whether the root directory's records carry Rock Ridge fields. (libcdio's
// own test walks the whole tree, unbounded, and leaks.) The root is read
// only when its size is within the bounds Load keeps.
bool RootHasRockRidge(iso9660_t* p, uint64_t nBlocks) {
    StatPtr root(iso9660_ifs_stat(p, "/"));
    if (!root || root->size > DiscImage::kMaxDirectoryBytes ||
        static_cast<uint64_t>(root->lsn) + (root->size + kBlock - 1) / kBlock > nBlocks)
        return false;
    ListPtr list(iso9660_ifs_readdir(p, "/"));
    if (!list)
        return false;
    CdioListNode_t* node;
    _CDIO_LIST_FOREACH(node, list.get()) {
        auto* st = static_cast<iso9660_stat_t*>(_cdio_list_node_data(node));
        if (st->rr.b3_rock == yep)
            return true;
    }
    return false;
}

uint64_t FileBytes(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

} // namespace

std::unique_ptr<DiscImage> DiscImage::Open(const std::string& image, std::string* pError) {
    cdio_log_set_handler(QuietLog);
    std::string data = image;
    int sectorSize = 0; // 0: try 2048, then a raw image
    if (EndsWithNoCase(image, ".cue")) {
        std::ifstream in(image, std::ios::binary);
        if (!in) {
            *pError = "the cue sheet cannot be read";
            return nullptr;
        }
        std::string text(kMaxCueSheetBytes + 1, '\0');
        in.read(&text[0], static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        CueTrack track;
        if (!ParseCueSheet(text, &track, pError))
            return nullptr;
        data = FindBeside(Folder(image), track.binName);
        sectorSize = track.nSectorSize;
        struct stat st;
        if (::stat(data.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            *pError = "the cue sheet's data file " + track.binName + " is not beside it";
            return nullptr;
        }
    }
    const uint64_t bytes = FileBytes(data);
    // Rock Ridge first: its names are the ones the disc was made from, and
    // it alone has modes and links. Joliet's otherwise, then ISO 9660's.
    auto open = [&](iso_extension_mask_t mask) {
        iso9660_t* p = nullptr;
        if (sectorSize != 2352 && (p = iso9660_open_ext(data.c_str(), mask)) != nullptr) {
            sectorSize = 2048;
            return p;
        }
        if (sectorSize != 2048 && (p = iso9660_open_fuzzy_ext(data.c_str(), mask, 64)) != nullptr)
            sectorSize = 2352;
        return p;
    };
    iso9660_t* p = open(ISO_EXTENSION_ROCK_RIDGE);
    if (p != nullptr && !RootHasRockRidge(p, bytes / static_cast<uint64_t>(sectorSize))) {
        iso9660_close(p);
        p = open(ISO_EXTENSION_ALL);
    }
    if (p == nullptr) {
        *pError = HoldsUdf(data) ? "the image holds only a UDF file system, which brino does "
                                   "not read; mount it with the system instead"
                                 : "no ISO 9660 file system found: not a CD image, or a "
                                   "damaged one";
        return nullptr;
    }
    std::unique_ptr<IsoImage> disc(
        new IsoImage(p, bytes / static_cast<uint64_t>(sectorSize), sectorSize != 2048, data));
    if (!disc->Load(pError))
        return nullptr;
    return disc;
}
