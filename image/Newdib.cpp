// CNewDib: the object itself, its loading and saving, and its drawing.
// Every device context, lock, file and temporary block is held by a scope
// object, so no return or exception leaves one behind.
#include "image/Newdib.h"

#include "image/PackedDib.h"
#include "platform/File.h"
#include "platform/gdi/DibTransfer.h"

#include <climits>
#include <cstring>
#include <memory>

namespace {

const size_t kHeaderSize = sizeof(BITMAPINFOHEADER);

// Holds a lock on a global block for one scope.
class BlockLock {
public:
    // When GlobalLock fails, m_p is NULL and no unlock follows, so callers test get() before using
    // the block.
    explicit BlockLock(HGLOBAL h) : m_h(h), m_p(static_cast<BYTE*>(GlobalLock(h))) {}
    ~BlockLock() {
        if (m_p)
            GlobalUnlock(m_h);
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    BYTE* get() const { return m_p; }
    // Ends the lock before the scope does. Clearing m_p keeps the destructor from unlocking a
    // second time; pointers into the block must not be used afterwards.
    void Unlock() {
        if (m_p)
            GlobalUnlock(m_h);
        m_p = NULL;
    }

private:
    HGLOBAL m_h;
    BYTE* m_p;
};

// Frees a global block at the end of a scope unless released.
class BlockOwner {
public:
    explicit BlockOwner(HGLOBAL h) : m_h(h) {}
    ~BlockOwner() {
        if (m_h)
            GlobalFree(m_h);
    }
    BlockOwner(const BlockOwner&) = delete;
    BlockOwner& operator=(const BlockOwner&) = delete;
    HGLOBAL get() const { return m_h; }
    // Hands the block to the caller, who must free it from then on.
    HGLOBAL release() {
        HGLOBAL h = m_h;
        m_h = NULL;
        return h;
    }

private:
    HGLOBAL m_h;
};

// A LOGPALETTE of n entries (n >= 1) taken from RGBQUAD colours.
std::unique_ptr<BYTE[]> MakeLogPalette(const RGBQUAD* colors, int n) {
    // LOGPALETTE already contains one entry, hence n - 1 more: 256 colours take 8 + 255 * 4 = 1028
    // bytes.
    std::unique_ptr<BYTE[]> block(new BYTE[sizeof(LOGPALETTE) + (n - 1) * sizeof(PALETTEENTRY)]);
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block.get());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(n);
    for (int i = 0; i < n; ++i) {
        lp->palPalEntry[i].peRed = colors[i].rgbRed;
        lp->palPalEntry[i].peGreen = colors[i].rgbGreen;
        lp->palPalEntry[i].peBlue = colors[i].rgbBlue;
        lp->palPalEntry[i].peFlags = 0;
    }
    return block;
}

int64_t ImageSize(int width, int height, int bitCount) {
    return DibStride(width, bitCount) * height;
}

} // namespace

// ---------------------------------------------------------------------------
// The object, its colour count and colour table

CNewDib::CNewDib()
    : m_nWidth(0), m_nHeight(0), m_nPlanes(0), m_nBitCount(0), m_pBMI(NULL), m_hBitmap(NULL),
      m_pPalette(NULL), m_pBits(NULL) {}

// Destroy leaves the palette alone, so it is deleted separately here.
CNewDib::~CNewDib() {
    Destroy();
    delete m_pPalette;
    m_pPalette = NULL;
}

// Reads the index as bits: the lowest two give blue, the next three green, the top three red, each
// spread over 0 to 255. Entry 37 is 1 + 1 * 4 + 1 * 32, so blue is 85, and green and red are 36
// each.
RGBQUAD CNewDib::DefaultRampEntry(int i) {
    RGBQUAD q;
    q.rgbBlue = BYTE((i % 4) * 255 / 3);
    q.rgbGreen = BYTE(((i / 4) % 8) * 255 / 7);
    q.rgbRed = BYTE(((i / 32) % 8) * 255 / 7);
    q.rgbReserved = 0;
    return q;
}

int CNewDib::GetColorCount(int nBitCount, DWORD dwClrUsed) {
    if (dwClrUsed != 0)
        return int(dwClrUsed);
    switch (nBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// Create allocates the table by bit count alone, so the room is computed without biClrUsed, which
// CreateFromPackedDIB overwrites with the value from its input.
int CNewDib::TableRoom() const {
    return GetColorCount(m_nBitCount, 0);
}

// The former picture goes first, whatever the outcome. The size fields are set before the checks,
// so after a failure they hold the requested values; m_pBits, which is then NULL, tells whether a
// picture exists.
BOOL CNewDib::Create(int nWidth, int nHeight, int nPlanes, int nBitCount, UINT nUsage) {
    Destroy();
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nPlanes = nPlanes;
    m_nBitCount = nBitCount;
    // The header stores planes and bit count in 16 bits: anything else would
    // describe a different picture from the one allocated.
    if (!PictureWithinModel(nWidth, nHeight, nPlanes, nBitCount))
        return FALSE;

    CDC dc;
    if (!dc.CreateCompatibleDC(NULL))
        return FALSE;
    const int n = GetColorCount(nBitCount, 0);
    // Header and colour table share one zeroed block, as the GDI calls expect: at 8 bits it is 40
    // + 4 * 256 = 1064 bytes. It is allocated as bytes and must be deleted as bytes.
    m_pBMI = reinterpret_cast<BITMAPINFO*>(new BYTE[kHeaderSize + 4 * size_t(n)]());
    BITMAPINFOHEADER& h = m_pBMI->bmiHeader;
    h.biSize = kHeaderSize;
    h.biWidth = nWidth;
    h.biHeight = nHeight;
    h.biPlanes = WORD(nPlanes);
    h.biBitCount = WORD(nBitCount);
    h.biCompression = BI_RGB;
    h.biSizeImage = 0;
    h.biXPelsPerMeter = 0;
    h.biYPelsPerMeter = 0;
    h.biClrUsed = DWORD(n);
    h.biClrImportant = 0;

    // Without a file mapping the system allocates the pixel memory itself. It belongs to the
    // bitmap and goes with it, so m_pBits is never freed on its own.
    m_hBitmap = ::CreateDIBSection(dc.GetSafeHdc(), m_pBMI, nUsage, &m_pBits, NULL, 0);
    if (m_hBitmap == NULL) {
        m_pBits = NULL;
        return FALSE;
    }
    // Passing NULL fills the table with the default ramp and builds the matching palette.
    if (n >= 1 && n <= 256)
        return SetColorTable(0, n, NULL);
    return TRUE; // above 8 bits the former palette stays
}

// Can be called on an empty object or twice in a row. The palette is kept on purpose of Create,
// which leaves it in place for pictures above 8 bits.
BOOL CNewDib::Destroy() {
    if (m_hBitmap != NULL) {
        ::DeleteObject(m_hBitmap);
        m_hBitmap = NULL;
        m_pBits = NULL;
    }
    if (m_pBMI != NULL) {
        delete[] reinterpret_cast<BYTE*>(m_pBMI);
        m_pBMI = NULL;
    }
    m_nWidth = 0;
    m_nHeight = 0;
    m_nPlanes = 0;
    m_nBitCount = 0;
    return TRUE;
}

// Keeps three copies of the colours in step: the table inside the DIB section, the one in the
// header block and the logical palette. Without a picture, or above 8 bits, there is no table to
// set and the call succeeds without doing anything.
BOOL CNewDib::SetColorTable(int nFirst, int nCount, const RGBQUAD* pColors) {
    if (m_pBMI == NULL || m_pBMI->bmiHeader.biBitCount > 8)
        return TRUE;
    const int n = GetColorCount(m_pBMI->bmiHeader.biBitCount, m_pBMI->bmiHeader.biClrUsed);
    if (n == 0)
        return TRUE;
    // Comparing nFirst with n - nCount avoids a sum that could overflow. With 256 colours, nFirst
    // 250 and nCount 10 are refused, since 250 is above 246.
    if (n < 0 || n > 256 || n > TableRoom() || nFirst < 0 || nCount < 0 || nFirst > n - nCount)
        return FALSE; // outside the requirement: no entry outside the table is touched

    CDC dc;
    if (!dc.CreateCompatibleDC(NULL))
        return TRUE;
    std::unique_ptr<RGBQUAD[]> ramp;
    if (pColors == NULL) {
        // The ramp is indexed by the absolute entry number.
        ramp.reset(new RGBQUAD[size_t(nCount) + 1]);
        for (int i = 0; i < nCount; ++i)
            ramp[i] = DefaultRampEntry(nFirst + i);
        pColors = ramp.get();
    }
    // SetDIBColorTable works on the bitmap selected into the device context. A bitmap can be
    // selected into only one context at a time, so this fails while another holds it.
    CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(m_hBitmap));
    if (pOld != NULL) {
        // The header block is changed only once GDI has accepted the colours, so the two tables
        // stay alike.
        if (::SetDIBColorTable(dc.GetSafeHdc(), UINT(nFirst), UINT(nCount), pColors) != 0)
            std::memcpy(&m_pBMI->bmiColors[nFirst], pColors, sizeof(RGBQUAD) * size_t(nCount));
        dc.SelectObject(pOld);
    }
    // The palette is rebuilt from the whole table, even when only some entries changed.
    RebuildPalette(n);
    return TRUE;
}

// If the system cannot create the palette, the old one still goes and m_pPalette becomes NULL, so
// users of the palette must test for that.
void CNewDib::RebuildPalette(int nColors) {
    std::unique_ptr<BYTE[]> logPalette = MakeLogPalette(m_pBMI->bmiColors, nColors);
    std::unique_ptr<CPalette> palette(new CPalette);
    if (!palette->CreatePalette(reinterpret_cast<LOGPALETTE*>(logPalette.get())))
        palette.reset();
    delete m_pPalette;
    m_pPalette = palette.release();
}

// ---------------------------------------------------------------------------
// Packed DIBs and BMP files

BOOL CNewDib::CreateFromPackedDIB(HGLOBAL hDIB, UINT nUsage) {
    if (nUsage != DIB_RGB_COLORS)
        return FALSE;
    BlockLock lock(hDIB);
    BYTE* block = lock.get();
    if (block == NULL)
        return FALSE;
    const SIZE_T blockSize = GlobalSize(hDIB);
    PackedDibLayout layout;
    // The layout is checked against the block's size before Create runs, because Create would
    // discard the present picture.
    if (!ReadPackedDibLayout(block, blockSize, &layout))
        return FALSE;
    // This pointer goes into the caller's block, which is modified below for compressed pictures;
    // h refers to the layout's header.
    BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    const BITMAPINFOHEADER& h = layout.header;

    if (!Create(h.biWidth, h.biHeight, h.biPlanes, h.biBitCount, DIB_RGB_COLORS))
        return FALSE;
    // Create has set the count to the full table. With the input's own count of, say, 16 at 8
    // bits, SetColorTable below replaces 16 entries and builds a palette of 16, while the other
    // 240 table entries keep the ramp. A count of 0 means all 256.
    m_pBMI->bmiHeader.biClrUsed = h.biClrUsed;
    m_pBMI->bmiHeader.biClrImportant = h.biClrImportant;

    CDC dc;
    if (!dc.CreateCompatibleDC(NULL))
        return FALSE;
    const RGBQUAD* blockColors = reinterpret_cast<const RGBQUAD*>(block + h.biSize);
    int n = 0;
    CPalette tempPalette; // declared after dc: freed first, the dc lets it go
    CPalette* pOldPalette = NULL;
    if (h.biBitCount < 16) {
        n = GetColorCount(h.biBitCount, m_pBMI->bmiHeader.biClrUsed);
        std::unique_ptr<BYTE[]> logPalette = MakeLogPalette(blockColors, n);
        if (tempPalette.CreatePalette(reinterpret_cast<LOGPALETTE*>(logPalette.get())))
            pOldPalette = dc.SelectPalette(&tempPalette, TRUE);
    }
    const size_t pixelBytes = layout.pixelBytes;
    // This must come before the bitmap is selected below: SetColorTable selects it into a context
    // of its own, which would fail if it were already in use here.
    if (n != 0)
        SetColorTable(0, n, blockColors);

    CBitmap* pOldBitmap = dc.SelectObject(CBitmap::FromHandle(m_hBitmap));
    if (h.biCompression != BI_RGB) {
        // The transfer bounds the run-length data by biSizeImage.
        header->biSizeImage = pixelBytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : DWORD(pixelBytes);
        header->biXPelsPerMeter = 3790;
        header->biYPelsPerMeter = 3800;
    }
    int lines = 0;
    // GDI converts the pixels, unpacking run-length data on the way, and writes them into the
    // section through the context. If the bitmap could not be selected, lines stays 0.
    if (pOldBitmap != NULL)
        lines = ::SetDIBitsToDevice(dc.GetSafeHdc(), 0, 0, DWORD(h.biWidth), DWORD(h.biHeight), 0,
                                    0, 0, UINT(h.biHeight), block + layout.pixelOffset,
                                    reinterpret_cast<const BITMAPINFO*>(block), nUsage);
    // The transfer was the last reader of the block. The old bitmap and palette are then selected
    // back, so that ours are free before the context goes.
    lock.Unlock();
    if (pOldBitmap != NULL)
        dc.SelectObject(pOldBitmap);
    if (pOldPalette != NULL)
        dc.SelectPalette(pOldPalette, TRUE);
    // On FALSE at this point the object already has its new size and colours; the former picture
    // is not restored.
    return lines > 0;
}

// Lays header, colour table and pixels end to end in a movable block that the caller must free. A
// 10 by 10 picture with 256 colours takes 40 + 1024 + 120 = 1184 bytes, its rows being padded to
// 12.
HGLOBAL CNewDib::CopyToPackedDIB() {
    if (m_pBMI == NULL || m_pBits == NULL)
        return NULL;
    const size_t tableBytes =
        4 * size_t(GetColorCount(m_pBMI->bmiHeader.biBitCount, m_pBMI->bmiHeader.biClrUsed));
    const size_t imageSize = size_t(ImageSize(m_nWidth, m_nHeight, m_nBitCount));
    BlockOwner owner(
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kHeaderSize + tableBytes + imageSize));
    if (owner.get() == NULL)
        return NULL;
    BYTE* p = static_cast<BYTE*>(GlobalLock(owner.get()));
    if (p == NULL)
        return NULL;
    // One copy covers header and table, as they are adjacent in the block at m_pBMI. Only the
    // colours in use are copied, since the pixels must follow directly.
    std::memcpy(p, m_pBMI, kHeaderSize + tableBytes);
    std::memcpy(p + kHeaderSize + tableBytes, m_pBits, imageSize);
    GlobalUnlock(owner.get());
    return owner.release();
}

BOOL CNewDib::LoadBMP(CString strPath, UINT nUsage) {
    Destroy();
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::typeBinary))
        return FALSE;
    BITMAPFILEHEADER fileHeader;
    if (file.Read(&fileHeader, sizeof fileHeader) != sizeof fileHeader)
        return FALSE;
    // The packed DIB is the next bfSize - 14 bytes. A size the file cannot
    // hold fails as a short read would, without allocating it first.
    if (fileHeader.bfSize <= sizeof fileHeader)
        return FALSE;
    const DWORD dibSize = fileHeader.bfSize - DWORD(sizeof fileHeader);
    if (DWORD(file.GetLength()) - DWORD(sizeof fileHeader) < dibSize)
        return FALSE;
    BlockOwner owner(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, dibSize));
    if (owner.get() == NULL)
        return FALSE;
    {
        // The inner scope ends this lock before CreateFromPackedDIB takes its own.
        BlockLock lock(owner.get());
        if (lock.get() == NULL)
            return FALSE;
        if (file.Read(lock.get(), dibSize) < dibSize)
            return FALSE;
    }
    // The picture gets its own copy of the pixels, so the block can be freed on return.
    return CreateFromPackedDIB(owner.get(), nUsage);
}

BOOL CNewDib::SaveBMP(CString strPath) {
    if (m_pBMI == NULL || m_pBits == NULL)
        return FALSE;
    const DWORD n = DWORD(GetColorCount(m_pBMI->bmiHeader.biBitCount, m_pBMI->bmiHeader.biClrUsed));
    const DWORD imageSize = DWORD(ImageSize(m_nWidth, m_nHeight, m_nBitCount));
    BITMAPFILEHEADER fileHeader;
    fileHeader.bfType = 0x4D42; // "BM"
    // The 54 is the 14-byte file header plus the 40-byte info header. For a 10 by 10 picture with
    // 256 colours the pixels start at 54 + 1024 = 1078 and the file is 1198 bytes long.
    fileHeader.bfSize = 54 + 4 * n + imageSize;
    fileHeader.bfReserved1 = 0;
    fileHeader.bfReserved2 = 0;
    fileHeader.bfOffBits = 54 + 4 * n;
    try {
        CFile file(strPath, CFile::modeCreate | CFile::modeWrite);
        file.Write(&fileHeader, sizeof fileHeader);
        file.Write(m_pBMI, UINT(kHeaderSize + 4 * n));
        file.Write(m_pBits, imageSize);
        // Closing inside the try lets an exception raised by Close turn into FALSE as well.
        file.Close();
    } catch (const CFileException&) {
        return FALSE; // the file closes with the CFile
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Drawing, copying a rectangle, colours from palettes

int CNewDib::DrawFullWidth(CDC* pDC) {
    if (pDC == NULL || m_pBMI == NULL || m_pBits == NULL)
        return 0;
    const int W = pDC->GetDeviceCaps(HORZRES);
    ::SetStretchBltMode(pDC->GetSafeHdc(), COLORONCOLOR);
    const BITMAPINFOHEADER& h = m_pBMI->bmiHeader;
    // Keeps the proportions, rounding down: a 640 by 480 picture on a device 1920 wide is drawn
    // 1440 high.
    const int64_t H = int64_t(h.biHeight) * W / h.biWidth;
    if (H > INT_MAX)
        return 0;
    // When the widths agree H equals the picture's height, so the rows can be sent without
    // scaling.
    if (h.biWidth == W)
        return ::SetDIBitsToDevice(pDC->GetSafeHdc(), 0, 0, DWORD(W), DWORD(H), 0, 0, 0,
                                   UINT(h.biHeight), m_pBits, m_pBMI, DIB_RGB_COLORS);
    return ::StretchDIBits(pDC->GetSafeHdc(), 0, 0, W, int(H), 0, 0, h.biWidth, h.biHeight, m_pBits,
                           m_pBMI, DIB_RGB_COLORS, SRCCOPY);
}

// Copies through two memory contexts into a new picture of the same depth, which the caller must
// delete. The rectangle is in pixels from the top left.
CNewDib* CNewDib::CopyArea(CRect* pRect) {
    if (pRect == NULL || m_pBMI == NULL || m_hBitmap == NULL)
        return NULL;
    // The subtraction is done in 64 bits, because far-apart edges such as -2000000000 and
    // 2000000000 would overflow an int.
    const int64_t w = int64_t(pRect->right) - pRect->left;
    const int64_t h = int64_t(pRect->bottom) - pRect->top;
    if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX)
        return NULL;

    std::unique_ptr<CNewDib> copy(new CNewDib);
    CDC source, dest;
    if (!source.CreateCompatibleDC(NULL) || !dest.CreateCompatibleDC(NULL))
        return NULL;
    CPalette* pOldSourcePalette = NULL;
    CPalette* pOldDestPalette = NULL;
    if (m_pPalette != NULL) {
        pOldSourcePalette = source.SelectPalette(m_pPalette, TRUE);
        pOldDestPalette = dest.SelectPalette(m_pPalette, TRUE);
    }
    BOOL copied = FALSE;
    const BITMAPINFOHEADER& header = m_pBMI->bmiHeader;
    if (copy->Create(int(w), int(h), header.biPlanes, header.biBitCount, DIB_RGB_COLORS)) {
        const int depth = header.biPlanes * header.biBitCount;
        // Replaces the ramp Create installed, so that equal indices mean equal colours in both
        // pictures. Reading 1 << depth entries is within bounds even when biClrUsed is smaller, as
        // the header block has room for the full table.
        if (depth <= 8)
            copy->SetColorTable(0, 1 << depth, m_pBMI->bmiColors);
        CBitmap* pOldSource = source.SelectObject(CBitmap::FromHandle(m_hBitmap));
        CBitmap* pOldDest = dest.SelectObject(CBitmap::FromHandle(copy->m_hBitmap));
        if (pOldSource != NULL && pOldDest != NULL) {
            // White is laid down first, so pixels the copy does not reach are white.
            dest.BitBlt(0, 0, int(w), int(h), NULL, 0, 0, WHITENESS);
            copied = dest.BitBlt(0, 0, int(w), int(h), &source, pRect->left, pRect->top, SRCCOPY);
        }
        // The new bitmap has to leave this context, or a later call could not select it into
        // another.
        if (pOldDest != NULL)
            dest.SelectObject(pOldDest);
        if (pOldSource != NULL)
            source.SelectObject(pOldSource);
    }
    if (pOldDestPalette != NULL)
        dest.SelectPalette(pOldDestPalette, TRUE);
    if (pOldSourcePalette != NULL)
        source.SelectPalette(pOldSourcePalette, TRUE);
    // On failure the unfinished copy is deleted with its unique_ptr.
    return copied ? copy.release() : NULL;
}

// Replaces entries from 0 up to the palette's length. A palette longer than this picture's colour
// count is refused whole by SetColorTable, and the result is TRUE either way.
BOOL CNewDib::SetColorTableFromPalette(CPalette* pPalette) {
    if (pPalette == NULL)
        return TRUE;
    const int count = pPalette->GetEntryCount();
    if (count < 1)
        return TRUE;
    std::unique_ptr<PALETTEENTRY[]> entries(new PALETTEENTRY[size_t(count)]);
    pPalette->GetPaletteEntries(0, UINT(count), entries.get());
    std::unique_ptr<RGBQUAD[]> colors(new RGBQUAD[size_t(count)]);
    // Copied field by field, since PALETTEENTRY stores red first and RGBQUAD blue first.
    for (int i = 0; i < count; ++i) {
        colors[i].rgbRed = entries[i].peRed;
        colors[i].rgbGreen = entries[i].peGreen;
        colors[i].rgbBlue = entries[i].peBlue;
        colors[i].rgbReserved = 0;
    }
    SetColorTable(0, count, colors.get());
    return TRUE;
}

// Takes the colours from the source's logical palette, not from its colour table; a source without
// a palette changes nothing.
BOOL CNewDib::CopyColorsFrom(CNewDib* pSource) {
    if (pSource != NULL && pSource->m_pBMI != NULL && pSource->m_pBMI->bmiHeader.biBitCount <= 8)
        SetColorTableFromPalette(pSource->m_pPalette);
    return TRUE;
}

uint64_t PictureBytes(const CNewDib& dib) {
    // The size fields alone do not prove a picture, since a failed Create leaves them set.
    if (dib.m_pBits == NULL || dib.m_nWidth <= 0 || dib.m_nHeight <= 0)
        return 0;
    // Rounds each row up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, which need 8
    // words or 32 bytes.
    const uint64_t stride = (uint64_t(dib.m_nWidth) * uint64_t(dib.m_nBitCount) + 31) / 32 * 4;
    return stride * uint64_t(dib.m_nHeight);
}
