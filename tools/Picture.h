// The plain pictures the authoring tools pass between file formats: an
// 8-bit indexed picture with its palette, and a true-colour RGBA picture.
// Rows run top-down without padding, as image files and people count them;
// only the BMP images in an archive turn them bottom-up and pad them.
#pragma once

#include <cstdint>
#include <vector>

struct PaletteColor {
    uint8_t r, g, b;
    bool operator==(const PaletteColor& o) const { return r == o.r && g == o.g && b == o.b; }
};

// width x height bytes, each an index into `palette` (1 to 256 entries).
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<PaletteColor> palette;
    std::vector<uint8_t> pixels;
};

// width x height x 4 bytes: red, green, blue, alpha.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A picture as read from a file: indexed when the file held a palette,
// true colour otherwise.
struct SourcePicture {
    bool indexed = false;
    IndexedPicture palettized;
    RgbaPicture trueColor;

    int Width() const { return indexed ? palettized.width : trueColor.width; }
    int Height() const { return indexed ? palettized.height : trueColor.height; }
};
