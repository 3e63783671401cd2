#include "tools/brino-check/Overlay.h"

#include "image/Newdib.h"
#include "pak/PakReader.h"
#include "tools/DibPicture.h"
#include "tools/PngFile.h"

#include <algorithm>

namespace {

// Digits 0 to 9, 3 x 5 pixels, one row per 3 bits, top row first.
const unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
const int kScale = 2;

struct Color {
    uint8_t r, g, b;
};

class Canvas {
public:
    explicit Canvas(RgbaPicture& picture) : m_p(picture) {}

    void Set(long x, long y, Color c) {
        if (x < 0 || y < 0 || x >= m_p.width || y >= m_p.height)
            return;
        uint8_t* px = &m_p.rgba[(static_cast<size_t>(y) * m_p.width + x) * 4];
        px[0] = c.r;
        px[1] = c.g;
        px[2] = c.b;
    }

    // Only the part on the picture is walked: an area may reach far outside.
    void Outline(const RECT& r, Color c) {
        for (long x = std::max<long>(r.left, 0); x <= std::min<long>(r.right, m_p.width - 1); ++x) {
            Set(x, r.top, c);
            Set(x, r.bottom, c);
        }
        for (long y = std::max<long>(r.top, 0); y <= std::min<long>(r.bottom, m_p.height - 1);
             ++y) {
            Set(r.left, y, c);
            Set(r.right, y, c);
        }
    }

    void Number(long x0, long y0, int n, Color c) {
        const std::string text = std::to_string(n);
        const long w = static_cast<long>(text.size()) * 4 * kScale + kScale;
        const long h = 5 * kScale + 2 * kScale;
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
                Set(x0 + x, y0 + y, Color{0, 0, 0});
        for (size_t i = 0; i < text.size(); ++i)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (kDigits[text[i] - '0'][row] & (4 >> col))
                        for (int dy = 0; dy < kScale; ++dy)
                            for (int dx = 0; dx < kScale; ++dx)
                                Set(x0 + kScale + (static_cast<long>(i) * 4 + col) * kScale + dx,
                                    y0 + kScale + row * kScale + dy, c);
    }

private:
    RgbaPicture& m_p;
};

} // namespace

bool WriteOverlay(const DataCheckReport& report, const std::string& pngPath, std::string* pError) {
    const CLaunchConfig& c = report.config;
    if (c.m_nIntroFrames < 1 || c.m_nIntroFrames > MAX_FRAMES) {
        *pError = "no introduction frame to draw on";
        return false;
    }
    const WORD entry = static_cast<WORD>(c.m_nIntroFrames - 1);
    // As the launcher: nothing is decoded when the frames together declare
    // more than the memory budget.
    const int nSlots = c.m_nIntroFrames + c.m_nButtons * c.m_nButtonFrames;
    uint64_t declared = 0;
    int nFailed = 0;
    if (AddUpDecodedSizes(c.m_szPakFile, nSlots, &declared, &nFailed)) {
        const std::string over = OverBudgetText(declared, report.memoryBudget, nSlots);
        if (!over.empty()) {
            *pError = "the frames are not decoded: " + over;
            return false;
        }
    }
    HGLOBAL hDib = LoadPakEntry(c.m_szPakFile, entry);
    if (hDib == NULL) {
        *pError =
            "pak entry " + std::to_string(entry) + " (the last introduction frame) cannot be read";
        return false;
    }
    CNewDib dib;
    const BOOL made = dib.CreateFromPackedDIB(hDib, DIB_RGB_COLORS);
    GlobalFree(hDib);
    SourcePicture picture;
    if (!made || !PictureFromDib(dib, &picture, pError)) {
        *pError = "pak entry " + std::to_string(entry) + " is not a picture the launcher can show";
        return false;
    }
    RgbaPicture rgba = ToRgba(picture);
    Canvas canvas(rgba);
    const Color first{255, 0, 255}, second{0, 255, 255};
    // Areas no click can hit (off the picture, or inverted) are not drawn.
    auto onPicture = [&rgba](const RECT& r) {
        return r.left <= r.right && r.top <= r.bottom && r.right >= 0 && r.bottom >= 0 &&
               r.left < rgba.width && r.top < rgba.height;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < report.nButtonsRead; ++k)
            for (int n = 2; n >= 1; --n) {
                const RECT& r = n == 1 ? c.m_aButtons[k].rcArea1 : c.m_aButtons[k].rcArea2;
                if (!onPicture(r))
                    continue;
                if (pass == 0)
                    canvas.Number(r.left + 1, r.top + 1, k, n == 1 ? first : second);
                else
                    canvas.Outline(r, n == 1 ? first : second);
            }
    return WriteRgbPngFile(pngPath, rgba, pError);
}
