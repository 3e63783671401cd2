// Fuzzes LoadPakEntry over a whole archive file: the input is written to a
// scratch file and several entries are read from it, entries 0 to 3 and the
// entry number that the first two (unread) bytes of the file give.
//
// The target reads the same entry itself, straight from the input bytes,
// and holds the reader to it:
// - an entry whose directory value, header, extra bytes and packed data lie
//   within the file and whose dwUnpackedSize is above 14 and within the
//   reader's limit yields a block of exactly dwUnpackedSize - 14 bytes
//   holding the decoded bytes after the first 14;
// - every other entry yields NULL;
// - after each call no file is open and the only block left is the result.
// Entries that announce more than kLargestTried bytes are skipped (they
// only cost time: the reader's path for them is the same).
#include "tests/fuzz/FuzzSupport.h"

#include "pak/PakEntryHeader.h"
#include "pak/PakReader.h"
#include "platform/File.h"

#include <cstring>
#include <vector>

namespace {

const DWORD kLargestTried = 64u << 10;

struct Expected {
    bool bLoads;
    bool bSkip;
    std::vector<BYTE> body; // the result block's bytes when it loads
};

Expected ReadEntryFromBytes(const uint8_t* data, size_t size, WORD nEntry) {
    Expected e{false, false, {}};
    const uint64_t dirPos = 4 + 4 * uint64_t(nEntry);
    if (dirPos + 4 > size)
        return e;
    const uint64_t headerPos = uint64_t(PakReadLe32(data + dirPos)) + 4;
    if (headerPos + kPakEntryHeaderSize > size)
        return e;
    const PakEntryHeader h = PakParseEntryHeader(data + headerPos);
    const uint64_t dataPos = headerPos + kPakEntryHeaderSize + h.wExtraSize;
    if (dataPos + h.dwPackedSize > size)
        return e;
    if (h.dwUnpackedSize <= kBmpFileHeaderSize || h.dwUnpackedSize > kPakMaxUnpackedSize)
        return e;
    if (h.dwUnpackedSize > kLargestTried) {
        e.bSkip = true;
        return e;
    }
    std::vector<BYTE> decoded(h.dwUnpackedSize, 0);
    PakDecodeChecked(h.bMethod, data + dataPos, decoded.data(), h.dwPackedSize, h.dwUnpackedSize);
    e.bLoads = true;
    e.body.assign(decoded.begin() + kBmpFileHeaderSize, decoded.end());
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchDir() + "/SCREEN.PAK";
    fuzz::WriteScratchFile(path, data, size);

    std::vector<WORD> entries = {0, 1, 2, 3};
    if (size >= 2)
        entries.push_back(PakReadLe16(data));
    for (WORD nEntry : entries) {
        const Expected e = ReadEntryFromBytes(data, size, nEntry);
        if (e.bSkip)
            continue;
        const long nBlocks = GlobalBlockCount();
        HGLOBAL h = LoadPakEntry(path.c_str(), nEntry);
        FUZZ_CHECK(CFile::OpenCount() == 0);
        FUZZ_CHECK((h != NULL) == e.bLoads);
        FUZZ_CHECK(GlobalBlockCount() == nBlocks + (h != NULL ? 1 : 0));
        if (h == NULL)
            continue;
        FUZZ_CHECK(GlobalLockCount(h) == 0);
        FUZZ_CHECK(GlobalSize(h) == e.body.size());
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
        FUZZ_CHECK(p != NULL && std::memcmp(p, e.body.data(), e.body.size()) == 0);
        GlobalUnlock(h);
        GlobalFree(h);
    }
    return 0;
}
