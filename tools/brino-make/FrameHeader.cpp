#include "tools/brino-make/FrameHeader.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

uint32_t Be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[1] << 8 | p[0]);
}

} // namespace

bool ReadFrameSize(const std::string& path, long* pWidth, long* pHeight) {
    unsigned char h[26] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const std::streamsize n = in.gcount();
    // PNG: the signature, then the IHDR chunk: length, type, width, height.
    if (n >= 24 && std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0 &&
        std::memcmp(h + 12, "IHDR", 4) == 0) {
        const uint32_t w = Be32(h + 16), ht = Be32(h + 20);
        if (w > 0x7FFFFFFF || ht > 0x7FFFFFFF)
            return false;
        *pWidth = static_cast<long>(w);
        *pHeight = static_cast<long>(ht);
        return true;
    }
    // BMP: the file header (14 bytes), then the header's size: 12 for the
    // core header (16-bit sides), more for the info headers (32-bit sides,
    // a negative height for rows top down).
    if (n >= 26 && h[0] == 'B' && h[1] == 'M') {
        const uint32_t size = Le32(h + 14);
        if (size == 12) {
            *pWidth = Le16(h + 18);
            *pHeight = Le16(h + 20);
            return true;
        }
        const int32_t w = static_cast<int32_t>(Le32(h + 18)),
                      ht = static_cast<int32_t>(Le32(h + 22));
        if (size < 40 || w < 0 || ht == INT32_MIN)
            return false;
        *pWidth = w;
        *pHeight = ht < 0 ? -static_cast<long>(ht) : ht;
        return true;
    }
    return false;
}

unsigned long long PackedFrameBytes(long width, long height) {
    const unsigned long long stride = (static_cast<unsigned long long>(width) + 3) / 4 * 4;
    return 14 + 40 + 4 * 256 + stride * static_cast<unsigned long long>(height);
}
