#include "tools/brino-check/Overlay.h"

#include "image/Newdib.h"
#include "launcher/core/FrameTable.h"
#include "launcher/core/LaunchConfig.h"
#include "pak/PakReader.h"
#include "tools/DibPicture.h"
#include "tools/PngFile.h"

#include <algorithm>

namespace {

// Digits 0 to 9, 5 x 7 pixels, one row per 5 bits, top row first.
const unsigned char kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}};
const int kDigitWidth = 5;
const int kDigitHeight = 7;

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

    // n in a black box at (x0, y0), each font pixel a scale x scale square.
    void Number(long x0, long y0, int n, int scale, Color c) {
        const std::string text = std::to_string(n);
        const long w = (static_cast<long>(text.size()) * (kDigitWidth + 1) + 1) * scale;
        const long h = (kDigitHeight + 2) * scale;
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
                Set(x0 + x, y0 + y, Color{0, 0, 0});
        for (size_t i = 0; i < text.size(); ++i)
            for (int row = 0; row < kDigitHeight; ++row)
                for (int col = 0; col < kDigitWidth; ++col)
                    if (kDigits[text[i] - '0'][row] & (0x10 >> col))
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx)
                                Set(x0 +
                                        (1 + static_cast<long>(i) * (kDigitWidth + 1) + col) *
                                            scale +
                                        dx,
                                    y0 + (1 + row) * scale + dy, c);
    }

    // The strip the launcher's sunken edge covers in a window: the last
    // kHiddenStrip columns and rows of a cx x cy picture, darkened and
    // hatched so that it reads as hidden.
    void HatchHiddenStrip(int cx, int cy) {
        for (long y = 0; y < m_p.height; ++y)
            for (long x = 0; x < m_p.width; ++x) {
                if (x < cx - kHiddenStrip && y < cy - kHiddenStrip)
                    continue;
                uint8_t* px = &m_p.rgba[(static_cast<size_t>(y) * m_p.width + x) * 4];
                const bool bStripe = (x + y) % 4 == 0;
                for (int i = 0; i < 3; ++i)
                    px[i] = bStripe ? 0 : static_cast<uint8_t>(px[i] / 2);
            }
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
    const int nSlots = FrameSlotCount(c);
    const DeclaredSizes declared = ReadDeclaredSizes(c.m_szPakFile, nSlots, true);
    if (declared.unreadable.empty()) {
        const std::string over = OverBudgetText(declared.total, report.memoryBudget, nSlots);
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
    canvas.HatchHiddenStrip(c.m_cxPicture, c.m_cyPicture);
    // Numbers readable at any size: the 5 x 7 font grows with the picture.
    const int scale = std::max(1, std::min(rgba.width, rgba.height) / 160);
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
                    canvas.Number(r.left + 1, r.top + 1, k + 1, scale, n == 1 ? first : second);
                else
                    canvas.Outline(r, n == 1 ? first : second);
            }
    return WriteRgbPngFile(pngPath, rgba, pError);
}
