// CGdiObject ownership and DeleteObject, which first takes an object out
// of every context still holding it.
#include "platform/gdi/GdiObject.h"

#include "platform/gdi/GdiObjects.h"

CGdiObject::~CGdiObject() {
    if (m_hObject != NULL)
        ::DeleteObject(Detach());
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (m_hObject != NULL || hObject == NULL)
        return FALSE;
    m_hObject = hObject;
    gdi::SetOwner(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = NULL;
    if (h != NULL)
        gdi::SetOwner(h, NULL);
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == NULL)
        return FALSE;
    // Detach first: for a FromHandle wrapper, this object is freed with the handle.
    return ::DeleteObject(Detach());
}

BOOL DeleteObject(HGDIOBJ hObject) {
    if (hObject == NULL)
        return FALSE;
    if (hObject->m_kind == GdiObject::kBitmap) {
        GdiBitmap* bitmap = static_cast<GdiBitmap*>(static_cast<GdiBitmapObject*>(hObject));
        if (bitmap->stock)
            return TRUE;
        if (bitmap->selectedIn)
            bitmap->selectedIn->bitmap = gdi::StockBitmap();
        delete bitmap;
    } else {
        GdiPalette* palette = static_cast<GdiPalette*>(static_cast<GdiPaletteObject*>(hObject));
        if (palette->stock)
            return TRUE;
        for (GdiDeviceContext* dc = gdi::FirstContext(); dc; dc = dc->next) {
            if (dc->palette == palette)
                dc->palette = gdi::StockPalette();
        }
        delete palette;
    }
    gdi::CountObject(-1);
    return TRUE;
}
