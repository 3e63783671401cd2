// DIB pixels onto a context: uncompressed rows (one copy when the formats
// and row layouts agree), run-length streams decoded in place, and the
// nearest-pixel stretch.
#include "platform/gdi/DibTransfer.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelConverter.h"
#include "platform/gdi/RleDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// A caller's DIB as the transfers read it: format, resolved colours, rows.
struct DibSource {
    // The colour table is resolved once by ReadDib, so later code needs neither the BITMAPINFO nor
    // the context's palette to look up a colour. Entries of colors from nColors onward are not
    // filled in.
    int width = 0;
    int height = 0;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    int64_t stride = 0;
    int nColors = 0;
    RGBQUAD colors[256];

    // Wraps the caller's rows without copying them. The const is cast away only because Raster
    // holds a writable pointer: StretchDIBits reads through it, and points it at its own scratch
    // buffer before decoding into it.
    Raster AsRaster(const void* bits) const {
        Raster r;
        r.bits = static_cast<BYTE*>(const_cast<void*>(bits));
        r.width = width;
        r.height = height;
        r.stride = stride;
        r.bottomUp = true;
        r.bitCount = bitCount;
        return r;
    }
};

bool ReadDib(HDC hdc, const void* bits, const BITMAPINFO* pbmi, UINT usage, DibSource& out) {
    if (hdc == NULL || bits == NULL || pbmi == NULL ||
        (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return false;
    const BITMAPINFOHEADER& bih = pbmi->bmiHeader;
    if (!DibHeaderSupported(bih))
        return false;
    out.width = bih.biWidth;
    out.height = bih.biHeight;
    out.bitCount = bih.biBitCount;
    out.compression = bih.biCompression;
    out.stride = DibStride(bih.biWidth, bih.biBitCount);
    // DibColorEntries gives at most 2^bitCount for 8 bits or fewer and 0 above, so the loop below
    // cannot run past the 256 colours of DibSource.
    out.nColors = gdi::DibColorEntries(bih);
    for (int i = 0; i < out.nColors; ++i)
        out.colors[i] = gdi::DibColor(pbmi, usage, out.nColors, i, hdc);
    return true;
}

// Needs lo <= hi; both ends are included in the result.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                      UINT startScan, UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi,
                      UINT colorUse) {
    DibSource src;
    if (!ReadDib(hdc, lpvBits, lpbmi, colorUse, src))
        return 0;
    // Rejecting a band that begins at or above the picture's top keeps lines at 1 or more below.
    if (startScan >= UINT(src.height) || cLines == 0)
        return 0;
    // A band reaching past the top is cut: height 100, startScan 90 and cLines 20 give 10 lines
    // and a bandEnd of 100.
    const int64_t lines = std::min<int64_t>(cLines, src.height - int64_t(startScan));
    const int64_t bandEnd = startScan + lines; // DIB rows [startScan, bandEnd) are given
    const Raster dst = hdc->Target();
    PixelConverter converter;
    converter.Prepare(src.bitCount, src.colors, src.nColors, dst);

    // Destination row j (from yDest down) shows DIB row ySrc + h - 1 - j.
    const int64_t top = int64_t(ySrc) + h - 1;
    // Columns [i0, i1) of the destination rectangle are those that lie inside both the destination
    // and the source. With xDest -3 and xSrc 0 the first is i0 = 3. The range may come out empty
    // or reversed, so it is tested before use.
    const int64_t i0 = std::max<int64_t>({0, -int64_t(xDest), -int64_t(xSrc)});
    const int64_t i1 =
        std::min<int64_t>({int64_t(w), int64_t(dst.width) - xDest, int64_t(src.width) - xSrc});

    if (src.compression == BI_RGB) {
        // Rows are clipped to the band as well as to the destination. With ySrc 0 and h 10, top is
        // 9; a band of rows 4 to 6 then gives j0 = 9 - 6 = 3 and j1 = 9 - 4 + 1 = 6, so j = 3, 4,
        // 5 show DIB rows 6, 5, 4.
        const int64_t j0 = std::max<int64_t>({0, -int64_t(yDest), top - (bandEnd - 1)});
        const int64_t j1 =
            std::min<int64_t>({int64_t(h), int64_t(dst.height) - yDest, top - startScan + 1});
        const BYTE* bits = static_cast<const BYTE*>(lpvBits);
        // Zero xDest and xSrc make i0 zero, so together with i1 == src.width no column is clipped.
        // That matters because the copy overwrites full strides and could not spare pixels at
        // either side.
        if (j0 < j1 && converter.Identity() && xDest == 0 && xSrc == 0 && i1 == src.width &&
            dst.width == src.width && dst.stride == src.stride && dst.bottomUp) {
            // Whole rows of the section's own format: the rows lie in the
            // same order on both sides, so one copy moves them all, padding
            // included.
            const int64_t firstRow = top - (j1 - 1); // lowest DIB row drawn
            // The last destination row drawn has the lowest address in a bottom-up section, so the
            // copy starts there and runs up through memory.
            BYTE* to = dst.Row(int(yDest + j1 - 1));
            std::memcpy(to, bits + (firstRow - startScan) * src.stride,
                        size_t((j1 - j0) * src.stride));
            // Counts the lines of the band, including those that clipping kept off the
            // destination.
            return int(lines);
        }
        if (i0 < i1) {
            for (int64_t j = j0; j < j1; ++j) {
                // The pixel pointer starts at row startScan, not at row 0 of the picture, hence
                // the subtraction in the row offset.
                const int64_t dibRow = top - j;
                converter.ConvertRow(bits + (dibRow - startScan) * src.stride, int(xSrc + i0),
                                     dst.Row(int(yDest + j)), int(xDest + i0), int(i1 - i0));
            }
        }
        return int(lines);
    }

    // Run-length data: decoded straight onto the destination, pixel by pixel.
    const int64_t rowLo = std::max<int64_t>(
        {int64_t(startScan), top - int64_t(h) + 1, top - (int64_t(dst.height) - 1 - yDest)});
    // The destination's edges are turned into DIB row limits, since the decoder reports DIB rows.
    // Row r lands on yDest + top - r, so staying at or below the destination's first row means r
    // <= top + yDest: with top 9 and yDest -2, rows above 7 are dropped.
    const int64_t rowHi = std::min<int64_t>({bandEnd - 1, top, top + yDest});
    const int64_t xLo = xSrc + i0, xHi = xSrc + i1; // source columns drawn
    const int dstBits = dst.bitCount;
    auto put = [&](int x, int row, BYTE index) {
        // This test is what keeps Put inside the destination's memory, as the decoder knows only
        // the picture's size and not the clipping.
        if (row < rowLo || row > rowHi || x < xLo || x >= xHi)
            return;
        PixelConverter::Put(dst.Row(int(yDest + (top - row))), int(xDest + (x - xSrc)), dstBits,
                            converter.FromIndex(index));
    };
    const RleResult result =
        DecodeRle(static_cast<const BYTE*>(lpvBits), lpbmi->bmiHeader.biSizeImage, src.width,
                  src.height, src.compression == BI_RLE4, put);
    if (result.complete)
        return int(lines);
    // A stream that ran out early counts only its rows within the band: 12 rows reached with
    // startScan 10 and 5 lines gives 2, and a stream that ended below the band gives 0.
    return int(Clamp(int64_t(result.rowsReached) - startScan, 0, lines));
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                  UINT iUsage, DWORD rop) {
    DibSource src;
    if (!ReadDib(hdc, lpBits, lpbmi, iUsage, src) || rop != SRCCOPY || destWidth <= 0 ||
        destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    Raster source = src.AsRaster(lpBits);
    std::vector<BYTE> scratch;
    std::vector<int> cols;
    try {
        // The stretch may skip or repeat rows and columns, which needs rows addressable in any
        // order; a run-length stream can only be read from its start.
        if (src.compression != BI_RGB) {
            // Decode into an uncompressed picture of the same format first.
            scratch.assign(size_t(src.stride * src.height), 0);
            source.bits = scratch.data();
            const int bitCount = src.bitCount;
            // The result is not examined: where a stream stops early, the remaining pixels stay at
            // index 0. The callback flips the row because the decoder counts from the bottom and
            // Raster::Row from the top.
            DecodeRle(static_cast<const BYTE*>(lpBits), lpbmi->bmiHeader.biSizeImage, src.width,
                      src.height, src.compression == BI_RLE4, [&](int x, int row, BYTE index) {
                          PixelConverter::Put(source.Row(src.height - 1 - row), x, bitCount, index);
                      });
        }
        const Raster dst = hdc->Target();
        PixelConverter converter;
        converter.Prepare(src.bitCount, src.colors, src.nColors, dst);

        // Nearest pixel by centres: destination i shows source (2i + 1) * ws / (2 * wd).
        // Clipped to the device first, the products stay below 2^63.
        auto column = [&](int64_t i) {
            // Shrinking 4 columns to 2 gives offsets 4/4 = 1 and 12/4 = 3; widening 2 to 4 gives
            // 0, 0, 1, 1. As 2i + 1 is below 2 * destWidth, the offset stays below srcWidth.
            return xSrc +
                   int64_t((uint64_t(2 * i + 1) * uint64_t(srcWidth)) / (2 * uint64_t(destWidth)));
        };
        auto rowFromTop = [&](int64_t j) {
            return int64_t((uint64_t(2 * j + 1) * uint64_t(srcHeight)) /
                           (2 * uint64_t(destHeight)));
        };
        // The clipping also keeps i from going negative, which the unsigned arithmetic in column
        // depends on.
        const int64_t i0 = std::max<int64_t>(0, -int64_t(xDest));
        const int64_t i1 = std::min<int64_t>(destWidth, int64_t(dst.width) - xDest);
        // Source columns never decrease as i grows, so those inside the picture form one unbroken
        // run. Entry k of cols therefore belongs to destination column first + k, and one start
        // position is enough.
        int64_t first = -1;
        for (int64_t i = i0; i < i1; ++i) {
            const int64_t c = column(i);
            if (c < 0 || c >= src.width)
                continue;
            if (first < 0)
                first = i;
            cols.push_back(int(c));
        }
        const int64_t j0 = std::max<int64_t>(0, -int64_t(yDest));
        const int64_t j1 = std::min<int64_t>(destHeight, int64_t(dst.height) - yDest);
        const int64_t topRow = int64_t(ySrc) + srcHeight - 1; // DIB row at the top
        if (!cols.empty()) {
            for (int64_t j = j0; j < j1; ++j) {
                const int64_t dibRow = topRow - rowFromTop(j);
                // Destination rows that fall outside the picture are left as they were.
                if (dibRow < 0 || dibRow >= src.height)
                    continue;
                converter.ConvertRowMapped(source.Row(int(src.height - 1 - dibRow)), cols.data(),
                                           dst.Row(int(yDest + j)), int(xDest + first),
                                           int(cols.size()));
            }
        }
    } catch (const std::bad_alloc&) {
        // Both vectors are filled before the drawing loop starts, so running out of memory leaves
        // the destination untouched.
        return 0;
    }
    // Depends on the source rectangle alone, not on what was visible: ySrc -2 with srcHeight 5 in
    // a picture of 10 rows returns 3.
    const int64_t lo = std::max<int64_t>(ySrc, 0);
    const int64_t hi = std::min<int64_t>(int64_t(ySrc) + srcHeight, src.height);
    return int(std::max<int64_t>(hi - lo, 0));
}
