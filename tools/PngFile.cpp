/*
 * Reads and writes PNG pictures through libspng, with the whole file held in memory. ReadPngFile
 * checks the header first and then takes one of two paths: palette pictures are decoded to their
 * packed indices and spread to one byte each, while the library converts the rest to RGBA. Both
 * writers prepare a header and tightly packed rows and leave the encoding and the file to Encode.
 * A failed read may already have changed parts of the SourcePicture, so callers should use it only
 * after true.
 */
#include "tools/PngFile.h"

#include <spng.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// The limit also keeps the int arithmetic in ReadPngFile in range: the largest bit offset in a
// palette row stays below 16384 * 8 = 131072.
const uint32_t kMaxSide = 16384;

// Lets each early return release the context.
struct CtxFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

// Returns false so that a caller can report and leave in one statement. A null pError drops the
// text.
bool Fail(std::string* pError, const std::string& text) {
    if (pError != nullptr)
        *pError = text;
    return false;
}

bool SpngFail(std::string* pError, const char* what, int rc) {
    return Fail(pError, std::string(what) + ": " + spng_strerror(rc));
}

bool ReadWhole(const std::string& path, std::vector<char>* pBytes, std::string* pError) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(pError, "cannot be opened");
    pBytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail(pError, "cannot be read");
    return true;
}

// Size is the byte count of the pixels and must match what the header implies; pPlte is null for
// pictures without a palette.
bool Encode(const spng_ihdr& ihdr, const spng_plte* pPlte, const void* pixels, size_t size,
            const std::string& path, std::string* pError) {
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        return Fail(pError, "out of memory");
    // Has to be set before encoding starts, as spng_get_png_buffer below relies on it.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // The libspng setters take pointers to non-const, hence the local copies of the header and the
    // palette.
    spng_ihdr header = ihdr;
    int rc = spng_set_ihdr(ctx.get(), &header);
    if (rc == 0 && pPlte != nullptr) {
        spng_plte plte = *pPlte;
        rc = spng_set_plte(ctx.get(), &plte);
    }
    // The pixels are already in the layout the header describes, so no conversion is asked for.
    // Finalizing writes the end chunk, without which the buffer would not be a complete PNG.
    if (rc == 0)
        rc = spng_encode_image(ctx.get(), pixels, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (rc != 0)
        return SpngFail(pError, "cannot encode PNG", rc);
    size_t pngSize = 0;
    int error = 0;
    // Ownership of the buffer passes to this function; it is freed before the stream is tested, so
    // a failed write does not leak it.
    void* png = spng_get_png_buffer(ctx.get(), &pngSize, &error);
    if (png == nullptr)
        return SpngFail(pError, "cannot encode PNG", error);
    // Opened only once encoding has succeeded, so a picture that cannot be encoded leaves an
    // existing file as it was.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(png), static_cast<std::streamsize>(pngSize));
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only then.
    out.close();
    std::free(png);
    if (!out)
        return Fail(pError, "cannot write " + path);
    return true;
}

} // namespace

bool ReadPngFile(const std::string& path, SourcePicture* pPicture, std::string* pError) {
    std::vector<char> bytes;
    if (!ReadWhole(path, &bytes, pError))
        return false;
    Ctx ctx(spng_ctx_new(0));
    if (!ctx)
        return Fail(pError, "out of memory");
    // Must come before the header is read, because spng_get_ihdr is what applies the limit.
    spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    // Text and other ancillary chunks are not needed; bound what they may claim.
    spng_set_chunk_limits(ctx.get(), 1u << 20, 64u << 20);
    // The library keeps the pointer and does not copy, so bytes must outlive the decoding; being
    // declared before ctx, it is destroyed after it.
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    int rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (rc != 0)
        return SpngFail(pError, "not a PNG picture", rc);
    const int w = static_cast<int>(ihdr.width), h = static_cast<int>(ihdr.height);

    if (ihdr.color_type == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte plte{};
        rc = spng_get_plte(ctx.get(), &plte);
        if (rc != 0)
            return SpngFail(pError, "palette PNG without a palette", rc);
        // Stays 0 if the size query fails; the decode is then skipped and the query's error is the
        // one reported.
        size_t size = 0;
        rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_PNG, &size);
        std::vector<uint8_t> packed(size);
        if (rc == 0)
            rc = spng_decode_image(ctx.get(), packed.data(), size, SPNG_FMT_PNG, 0);
        if (rc != 0)
            return SpngFail(pError, "cannot decode", rc);
        IndexedPicture& pic = pPicture->palettized;
        pic.width = w;
        pic.height = h;
        pic.palette.clear();
        for (uint32_t i = 0; i < plte.n_entries; ++i)
            pic.palette.push_back(
                {plte.entries[i].red, plte.entries[i].green, plte.entries[i].blue});
        // Rows as stored: depth bits per pixel, the first pixel in the high bits.
        const int depth = ihdr.bit_depth;
        // PNG rows end on a whole byte, not on four as in a BMP: 10 pixels at 1 bit take (10 + 7)
        // / 8 = 2 bytes.
        const size_t rowBytes = (static_cast<size_t>(w) * depth + 7) / 8;
        pic.pixels.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = packed.data() + rowBytes * y;
            uint8_t* out = pic.pixels.data() + static_cast<size_t>(w) * y;
            for (int x = 0; x < w; ++x) {
                const int bit = x * depth;
                // At depth 2, x = 5 gives bit 10: byte 1 shifted by 8 - 2 - 2 = 4 and masked with
                // 3.
                out[x] = static_cast<uint8_t>((row[bit / 8] >> (8 - depth - bit % 8)) &
                                              ((1 << depth) - 1));
            }
        }
        // The depth can allow more indices than the palette has: a 4-bit picture with 10 entries
        // may still hold a 12. Such a picture is refused here, whereas PictureFromDib lengthens
        // the palette.
        for (uint8_t index : pic.pixels)
            if (index >= pic.palette.size())
                return Fail(pError, "a pixel refers to palette entry " + std::to_string(index) +
                                        " of " + std::to_string(pic.palette.size()));
        pPicture->indexed = true;
        return true;
    }

    size_t size = 0;
    rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    RgbaPicture& pic = pPicture->trueColor;
    pic.rgba.resize(size);
    // The flag turns a transparency chunk into alpha values; without such a chunk, pictures that
    // have no alpha channel come out opaque.
    if (rc == 0)
        rc = spng_decode_image(ctx.get(), pic.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (rc != 0)
        return SpngFail(pError, "cannot decode", rc);
    pic.width = w;
    pic.height = h;
    pPicture->indexed = false;
    return true;
}

bool WriteIndexedPngFile(const std::string& path, const IndexedPicture& picture,
                         std::string* pError) {
    // Checked before the copy below, because the entries array of spng_plte has room for 256.
    if (picture.palette.empty() || picture.palette.size() > 256)
        return Fail(pError, "a palette of " + std::to_string(picture.palette.size()) +
                                " entries cannot be written");
    spng_plte plte{};
    plte.n_entries = static_cast<uint32_t>(picture.palette.size());
    // A PNG palette stores only red, green and blue, so the 255 does not reach the file.
    for (size_t i = 0; i < picture.palette.size(); ++i)
        plte.entries[i] = {picture.palette[i].r, picture.palette[i].g, picture.palette[i].b, 255};
    for (uint8_t index : picture.pixels)
        if (index >= picture.palette.size())
            return Fail(pError, "a pixel refers to palette entry " + std::to_string(index) +
                                    " of " + std::to_string(picture.palette.size()));
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(picture.width);
    ihdr.height = static_cast<uint32_t>(picture.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_INDEXED;
    // At 8 bits a packed row is exactly width bytes, so the pixels can be handed over as they are,
    // however small the palette.
    return Encode(ihdr, &plte, picture.pixels.data(), picture.pixels.size(), path, pError);
}

bool WriteRgbPngFile(const std::string& path, const RgbaPicture& picture, std::string* pError) {
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
    // Pixel 1 moves from bytes 4..6 to bytes 3..5. The source must hold four bytes for each pixel
    // the two sides imply.
    for (size_t i = 0, n = rgb.size() / 3; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = picture.rgba[i * 4 + c];
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(picture.width);
    ihdr.height = static_cast<uint32_t>(picture.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    return Encode(ihdr, nullptr, rgb.data(), rgb.size(), path, pError);
}
