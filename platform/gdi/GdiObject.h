// CGdiObject: the framework's owner of one GDI handle, base of CBitmap and
// CPalette, and DeleteObject, the one way any GDI object ends.
//
// Decisions:
// - A CGdiObject deletes its handle when it is destroyed. FromHandle returns
//   the CGdiObject that holds the handle (Attach, Create...), or else a
//   wrapper kept inside the GDI object: it lives as long as the handle and
//   must never be deleted by its users.
// - DeleteObject of a bitmap or palette that a device context still holds
//   first puts that context back on its default object, so no context is
//   left pointing at freed memory. Stock objects are never freed.
// - GdiObjectCount() counts live bitmaps, palettes and device contexts (stock
//   objects excluded), so tests can prove that nothing is left behind.
#pragma once

#include "platform/gdi/GdiTypes.h"

// TRUE when the object was freed (or is a stock object); FALSE for NULL.
BOOL DeleteObject(HGDIOBJ hObject);

// Live GDI objects and device contexts in the process, for leak checks.
long GdiObjectCount();

class CGdiObject {
public:
    CGdiObject() : m_hObject(NULL) {}
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Takes ownership of hObject; FALSE if this object already holds one.
    BOOL Attach(HGDIOBJ hObject);
    // Gives up ownership and returns the handle.
    HGDIOBJ Detach();
    // Frees the handle now; FALSE when there is none.
    BOOL DeleteObject();

    HGDIOBJ m_hObject;
};
