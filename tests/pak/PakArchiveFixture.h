// Pak archives laid out by hand for the reader's tests, independent of the
// product's writer: entries at any position and in any order, garbage in
// the fields the reader must not interpret, extra bytes, sparse directories.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct FixtureEntry {
    FixtureEntry(std::vector<uint8_t> p, uint32_t u, uint8_t m)
        : packed(std::move(p)), unpacked(u), method(m) {}

    std::vector<uint8_t> packed;
    uint32_t unpacked;
    uint8_t method;
    uint8_t reserved = 0;
    std::vector<uint8_t> extra;               // bytes between header and data
    std::vector<uint8_t> lead = {0, 0, 0, 0}; // the 4 bytes at V(n)
};

inline void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// entries[i] gets entry number numbers[i] (default i); they are stored in
// the file in the order given by `storeOrder` (default as listed). Unused
// directory slots up to the highest number hold zero.
inline std::vector<uint8_t> BuildArchive(const std::vector<FixtureEntry>& entries,
                                         std::vector<size_t> numbers = {},
                                         std::vector<size_t> storeOrder = {},
                                         std::vector<uint8_t> first4 = {0, 0, 0, 0}) {
    if (numbers.empty())
        for (size_t i = 0; i < entries.size(); ++i)
            numbers.push_back(i);
    if (storeOrder.empty())
        for (size_t i = 0; i < entries.size(); ++i)
            storeOrder.push_back(i);
    size_t slots = 0;
    for (size_t n : numbers)
        slots = n + 1 > slots ? n + 1 : slots;
    std::vector<uint8_t> file(first4);
    file.resize(4 + 4 * slots, 0);
    for (size_t i : storeOrder) {
        const FixtureEntry& e = entries[i];
        PutLe32(file, 4 + 4 * numbers[i], static_cast<uint32_t>(file.size()));
        file.insert(file.end(), e.lead.begin(), e.lead.end());
        const size_t h = file.size();
        file.resize(h + 12);
        PutLe32(file, h, static_cast<uint32_t>(e.packed.size()));
        PutLe32(file, h + 4, e.unpacked);
        file[h + 8] = e.method;
        file[h + 9] = e.reserved;
        file[h + 10] = static_cast<uint8_t>(e.extra.size());
        file[h + 11] = static_cast<uint8_t>(e.extra.size() >> 8);
        file.insert(file.end(), e.extra.begin(), e.extra.end());
        file.insert(file.end(), e.packed.begin(), e.packed.end());
    }
    return file;
}
