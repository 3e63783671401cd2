// Pak archive writer and the per-method packing it uses.
#include "pak/PakWriter.h"

#include "pak/PakLzEncode.h"
#include "pak/PakReader.h"
#include "platform/DosPath.h"
#include "platform/File.h"
#include "platform/FileRename.h"
#include "platform/ScratchFile.h"

#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

// Packs byte images and lays them out as one archive in memory, then puts that on disk in a single
// step. An entry goes through PakEncode into a list held by the writer; nothing is laid out until
// Build, which needs every packed size to place the entries. Entry numbers follow the order of
// adding. Failures come back as false, with a message only if the caller passed a string for it.
const size_t kMaxEntries = 65536;
// Largest signed 32-bit value, so an archive of exactly this many bytes still passes.
const uint64_t kMaxArchiveSize = 0x7FFFFFFF;

void SetError(std::string* pError, const std::string& message) {
    if (pError != NULL)
        *pError = message;
}

// Compresses in one call, without a loop: deflateBound gives room for the worst case, so Z_FINISH
// can reach Z_STREAM_END at once. Any other result counts as failure, and pPacked may then hold
// partial output.
bool Deflate(const BYTE* pData, size_t nSize, std::vector<BYTE>* pPacked, std::string* pError) {
    z_stream zs{};
    // Negative window bits select a raw stream, with no zlib header or checksum around it; a
    // decoder must be set up the same way.
    if (deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        SetError(pError, "cannot start the DEFLATE encoder");
        return false;
    }
    pPacked->resize(deflateBound(&zs, static_cast<uLong>(nSize)));
    zs.next_in = const_cast<Bytef*>(pData);
    zs.avail_in = static_cast<uInt>(nSize);
    zs.next_out = pPacked->data();
    zs.avail_out = static_cast<uInt>(pPacked->size());
    const int rc = deflate(&zs, Z_FINISH);
    pPacked->resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        SetError(pError, "DEFLATE encoding failed");
        return false;
    }
    return true;
}

} // namespace

bool PakEncode(BYTE bMethod, const BYTE* pData, size_t nSize, std::vector<BYTE>* pPacked,
               std::string* pError) {
    // Checked before any method runs, because Deflate and AddEntry narrow the size afterwards.
    if (nSize > kPakMaxUnpackedSize) {
        SetError(pError, "entry of " + std::to_string(nSize) + " bytes is larger than " +
                             std::to_string(kPakMaxUnpackedSize) + " bytes");
        return false;
    }
    switch (bMethod) {
    case kPakStored:
        pPacked->assign(pData, pData + nSize);
        return true;
    case kPakLz:
    case kPakLzAlt:
        *pPacked = PakLzEncode(pData, nSize);
        return true;
    case kPakDeflate:
        return Deflate(pData, nSize, pPacked, pError);
    default:
        SetError(pError, "no encoder for " + PakMethodName(bMethod));
        return false;
    }
}

// Leaves *pMethod untouched when the name is unknown.
bool PakMethodFromName(const std::string& name, BYTE* pMethod) {
    if (name == "stored")
        *pMethod = kPakStored;
    else if (name == "lz")
        *pMethod = kPakLz;
    else if (name == "deflate")
        *pMethod = kPakDeflate;
    else
        return false;
    return true;
}

std::string PakMethodName(BYTE bMethod) {
    switch (bMethod) {
    case kPakStored:
        return "stored";
    case kPakLz:
        return "lz";
    case kPakLzAlt:
        return "lz3";
    case kPakDeflate:
        return "deflate";
    default:
        return "method " + std::to_string(bMethod);
    }
}

bool CPakWriter::AddEntry(const BYTE* pData, size_t nSize, BYTE bMethod, std::string* pError) {
    std::vector<BYTE> packed;
    if (!PakEncode(bMethod, pData, nSize, &packed, pError))
        return false;
    return AddPackedEntry(packed, static_cast<DWORD>(nSize), bMethod, pError);
}

// Takes the method and unpacked size on trust: neither is compared with the packed bytes, so the
// caller must make them agree.
bool CPakWriter::AddPackedEntry(const std::vector<BYTE>& packed, DWORD dwUnpackedSize, BYTE bMethod,
                                std::string* pError) {
    if (m_entries.size() >= kMaxEntries) {
        SetError(pError, "an archive holds at most 65536 entries");
        return false;
    }
    if (packed.size() > kMaxArchiveSize) {
        SetError(pError, "packed entry too large for an archive");
        return false;
    }
    m_entries.push_back(Entry{packed, dwUnpackedSize, bMethod});
    return true;
}

bool CPakWriter::Build(std::vector<BYTE>* pImage, std::string* pError) const {
    const size_t count = m_entries.size();
    // Summed in 64 bits and tested before pImage is touched, so a refused archive leaves it
    // unchanged and the 32-bit casts below cannot lose bits.
    uint64_t total = 4 + 4 * static_cast<uint64_t>(count);
    for (const Entry& e : m_entries)
        total += 4 + kPakEntryHeaderSize + e.packed.size();
    if (total > kMaxArchiveSize) {
        SetError(pError, "archive would reach 2 GiB, beyond what the reader can seek");
        return false;
    }
    std::vector<BYTE>& image = *pImage;
    // Reserves the count and directory as zeros; each slot is filled once its entry's position is
    // known. With packed sizes 10 and 5 the directory ends at 12, the entries start at 12 and 12 +
    // 16 + 10 = 38, and the image is 59 bytes long.
    image.assign(static_cast<size_t>(4 + 4 * count), 0);
    PakWriteLe32(image.data(), static_cast<DWORD>(count));
    for (size_t n = 0; n < count; ++n) {
        const Entry& e = m_entries[n];
        // Must run before the inserts, while the image's size is still this entry's start. The
        // position points at the four zero bytes, not at the header after them. data() is fetched
        // anew each time because inserting may move the buffer.
        PakWriteLe32(image.data() + 4 + 4 * n, static_cast<DWORD>(image.size()));
        BYTE head[4 + kPakEntryHeaderSize] = {};
        PakWriteLe32(head + 4, static_cast<DWORD>(e.packed.size()));
        PakWriteLe32(head + 8, e.dwUnpackedSize);
        head[12] = e.bMethod;
        head[13] = 0;               // reserved
        PakWriteLe16(head + 14, 0); // no extra bytes
        image.insert(image.end(), head, head + sizeof head);
        image.insert(image.end(), e.packed.begin(), e.packed.end());
    }
    return true;
}

bool CPakWriter::WriteFile(LPCTSTR lpszPath, std::string* pError) const {
    std::vector<BYTE> image;
    if (!Build(&image, pError))
        return false;
    return PakWriteWholeFile(lpszPath, image.data(), image.size(), pError);
}

bool PakWriteWholeFile(LPCTSTR lpszPath, const BYTE* pData, size_t nSize, std::string* pError) {
    // Build already keeps its image within this limit; the test here covers direct callers.
    if (nSize > kMaxArchiveSize) {
        SetError(pError, "cannot write 2 GiB or more to " + std::string(lpszPath));
        return false;
    }
    // Written new beside the target and renamed over it: a name already
    // taken by the scratch file (a planted link) is never written through.
    const std::string target = ResolveDosPath(lpszPath);
    std::string scratch;
    int err = 0;
    if (!WriteScratchFile(target, pData, nSize, false, &scratch, &err)) {
        SetError(pError, "cannot write " + std::string(lpszPath) + ": " + std::strerror(err));
        return false;
    }
    // If the rename fails, the scratch file is removed so that it does not stay beside the target.
    if (!RenameFile(scratch.c_str(), target.c_str())) {
        std::remove(scratch.c_str());
        SetError(pError, "cannot create " + std::string(lpszPath));
        return false;
    }
    return true;
}

// Stops at the first entry that cannot be packed, before the disk is touched. An empty list gives
// a valid 4-byte archive holding a count of 0.
bool WritePakFile(LPCTSTR lpszPath, const std::vector<std::vector<BYTE>>& entries, BYTE bMethod,
                  std::string* pError) {
    CPakWriter writer;
    for (const std::vector<BYTE>& data : entries)
        if (!writer.AddEntry(data, bMethod, pError))
            return false;
    return writer.WriteFile(lpszPath, pError);
}
