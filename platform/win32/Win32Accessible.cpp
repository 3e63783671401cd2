// The IAccessible of a window's client area (Win32Accessible.h).

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include "platform/win32/Win32Accessible.h"

#include <new>

namespace win32 {

namespace {

// IAccessible's interface id, spelled out: the import library that would
// define it is that of the DLL loaded at run time.
const IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// These must match the DLL's exports in calling convention and parameters, since the compiler
// cannot check a function fetched by name.
typedef LRESULT(WINAPI* LresultFromObjectFn)(REFIID, WPARAM, LPUNKNOWN);
typedef HRESULT(WINAPI* CreateStdAccessibleObjectFn)(HWND, LONG, REFIID, void**);

// Either pointer may be null, when the DLL or the export is missing. Callers test the one they
// need.
struct Oleacc {
    LresultFromObjectFn lresultFromObject = nullptr;
    CreateStdAccessibleObjectFn createStd = nullptr;
};

// Loads the DLL on the first call and hands out the same table from then on. bTried is set before
// the attempt, so a failure is remembered too and not repeated at every request.
const Oleacc& LoadOleacc() {
    static Oleacc api;
    static bool bTried = false;
    if (!bTried) {
        bTried = true;
        if (HMODULE lib = ::LoadLibraryA("oleacc.dll")) { // kept: objects live on
            api.lresultFromObject = reinterpret_cast<LresultFromObjectFn>(
                reinterpret_cast<void*>(::GetProcAddress(lib, "LresultFromObject")));
            api.createStd = reinterpret_cast<CreateStdAccessibleObjectFn>(
                reinterpret_cast<void*>(::GetProcAddress(lib, "CreateStdAccessibleObject")));
        }
    }
    return api;
}

// Measures first, then converts into a string of exactly that length; SysAllocStringLen adds the
// terminator. An empty text gives an empty BSTR, not NULL, so NULL means out of memory only.
// Whoever receives the string frees it.
BSTR ToBstr(const std::string& utf8) {
    int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), NULL, 0);
    BSTR s = ::SysAllocStringLen(NULL, static_cast<UINT>(n));
    if (s != NULL && n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), s, n);
    return s;
}

// Overwrites without clearing, which suits out parameters: what they held before is not a value to
// release.
void SetI4(VARIANT* v, LONG value) {
    v->vt = VT_I4;
    v->lVal = value;
}

// The client area as one accessible object, with its buttons as simple elements known by number.
// It keeps no copy of their data but reads the shared state at every call. A screen reader may
// hold it longer than the window lives, so methods that need the window fail with
// CO_E_OBJNOTCONNECTED once hwnd is NULL.
class ClientAccessible final : public IAccessible {
public:
    explicit ClientAccessible(std::shared_ptr<AccessibleState> state) : m_state(std::move(state)) {}
    virtual ~ClientAccessible() = default;

    // --- IUnknown ---
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == NULL)
            return E_POINTER;
        // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all
        // three ids.
        if (::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, IID_IDispatch) ||
            ::IsEqualIID(riid, kIidAccessible)) {
            *ppv = static_cast<IAccessible*>(this);
            // The pointer handed out carries a reference of its own, which the client gives back
            // with Release.
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object, and m_refs with it, may be gone by the
        // time of the return.
        ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }

    // --- IDispatch: not offered (clients use the vtable) ---
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* p) override {
        // Zero means there is no type information, in line with the E_NOTIMPL of the three methods
        // below.
        if (p != NULL)
            *p = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // --- IAccessible ---
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** pp) override {
        if (pp == NULL)
            return E_POINTER;
        *pp = NULL;
        // The out pointer is cleared before this check, so a client that ignores the error still
        // finds NULL.
        if (!Alive())
            return CO_E_OBJNOTCONNECTED;
        const Oleacc& api = LoadOleacc();
        if (api.createStd == nullptr)
            return S_FALSE;
        // The parent is the system's standard object for the window itself, through which a client
        // can go on up the tree.
        return api.createStd(m_state->hwnd, OBJID_WINDOW, IID_IDispatch,
                             reinterpret_cast<void**>(pp));
    }
    // Counts the buttons only. The announcement is not included, though some methods accept its
    // id, one past the last button, while there is a text.
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* p) override {
        if (p == NULL)
            return E_POINTER;
        if (!Alive())
            return CO_E_OBJNOTCONNECTED;
        *p = static_cast<LONG>(m_state->entries.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** pp) override {
        if (pp == NULL)
            return E_POINTER;
        *pp = NULL;
        int k = 0;
        // Still checked, so that a wrong id gets an error. S_FALSE with NULL says the id is valid
        // and is to be asked for through this object.
        HRESULT hr = Check(child, &k);
        // The buttons are simple elements: no object of their own.
        return FAILED(hr) ? hr : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* p) override {
        if (p == NULL)
            return E_POINTER;
        *p = NULL;
        int k = 0;
        HRESULT hr = Check(child, &k, true);
        if (FAILED(hr))
            return hr;
        // With three buttons, id 0 gives the title, ids 1 to 3 the entries 0 to 2, and id 4 the
        // announcement. Check has refused everything else, so the index into entries is in range.
        const std::string& name = k < 0          ? m_state->title
                                  : k == Count() ? m_state->announcement
                                                 : m_state->entries[k].name;
        *p = ToBstr(name);
        return *p != NULL ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* p) override { return None(p); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* p) override { return None(p); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* p) override {
        if (p == NULL)
            return E_POINTER;
        int k = 0;
        HRESULT hr = Check(child, &k, true);
        if (FAILED(hr))
            return hr;
        // The same three cases as in get_accName. The alert role marks the announcement as a
        // message rather than something to operate.
        SetI4(p, k < 0          ? ROLE_SYSTEM_CLIENT
                 : k == Count() ? ROLE_SYSTEM_ALERT
                                : ROLE_SYSTEM_PUSHBUTTON);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* p) override {
        if (p == NULL)
            return E_POINTER;
        int k = 0;
        HRESULT hr = Check(child, &k, true);
        if (FAILED(hr))
            return hr;
        LONG state = STATE_SYSTEM_FOCUSABLE;
        if (k >= 0 && k < Count() && k == m_state->focus)
            state |= STATE_SYSTEM_FOCUSED;
        // The client area counts as focused only when no button is and the window really has the
        // keyboard, so focus is not reported for both it and a button.
        if (k < 0 && m_state->focus < 0 && ::GetFocus() == m_state->hwnd)
            state |= STATE_SYSTEM_FOCUSED;
        // Assigned, not added: the announcement drops the focusable flag set above.
        if (k == Count())
            state = STATE_SYSTEM_READONLY;
        SetI4(p, state);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* p) override { return None(p); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* p, VARIANT, LONG* pTopic) override {
        if (pTopic != NULL)
            *pTopic = 0;
        return None(p);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* p) override {
        // Keys 1 to 9, then 0, choose the first ten buttons.
        int k = 0;
        if (p == NULL)
            return E_POINTER;
        *p = NULL;
        HRESULT hr = Check(child, &k);
        // The client area and the eleventh button onwards have no key, which is S_FALSE and not an
        // error.
        if (FAILED(hr) || k < 0 || k >= 10)
            return FAILED(hr) ? hr : S_FALSE;
        *p = ToBstr(std::string(1, static_cast<char>(k == 9 ? '0' : '1' + k)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* p) override {
        if (p == NULL)
            return E_POINTER;
        // Set first, so that every return without an answer leaves an empty variant instead of
        // whatever the caller had in it.
        p->vt = VT_EMPTY;
        if (!Alive())
            return CO_E_OBJNOTCONNECTED;
        // While another window has the keyboard nothing here is focused, even if the state still
        // remembers a button.
        if (::GetFocus() != m_state->hwnd)
            return S_FALSE;
        SetI4(p, m_state->focus >= 0 ? ChildIdOf(m_state->focus) : CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* p) override {
        if (p == NULL)
            return E_POINTER;
        p->vt = VT_EMPTY;
        // The buttons can be focused but not selected, so the answer for a live window is always
        // an empty selection.
        return Alive() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* p) override {
        if (p == NULL)
            return E_POINTER;
        *p = NULL;
        int k = 0;
        HRESULT hr = Check(child, &k);
        // The client area has no action of its own, which agrees with accDoDefaultAction refusing
        // it.
        if (FAILED(hr) || k < 0)
            return FAILED(hr) ? hr : S_FALSE;
        *p = ToBstr("Press");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* px, LONG* py, LONG* pcx, LONG* pcy,
                                          VARIANT child) override {
        if (px == NULL || py == NULL || pcx == NULL || pcy == NULL)
            return E_POINTER;
        int k = 0;
        HRESULT hr = Check(child, &k, true);
        if (FAILED(hr))
            return hr;
        // Stays empty for the announcement, which has no place in the window: it is reported with
        // no size at the client area's origin.
        RECT rc = {0, 0, 0, 0};
        if (k < 0) {
            ::GetClientRect(m_state->hwnd, &rc);
        } else if (k < Count()) {
            const Rect& b = m_state->entries[k].bounds;
            rc = RECT{b.left, b.top, b.right, b.bottom};
        }
        // The bounds are client coordinates and MSAA wants screen ones. Only the corner is
        // converted, since width and height are differences: left 10 and right 90 give 80 wherever
        // the window is.
        POINT origin = {rc.left, rc.top};
        ::ClientToScreen(m_state->hwnd, &origin);
        *px = origin.x;
        *py = origin.y;
        *pcx = rc.right - rc.left;
        *pcy = rc.bottom - rc.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG dir, VARIANT start, VARIANT* p) override {
        if (p == NULL)
            return E_POINTER;
        p->vt = VT_EMPTY;
        int k = 0;
        // Called without the announcement flag, so navigation neither starts at the announcement
        // nor reaches it.
        HRESULT hr = Check(start, &k);
        if (FAILED(hr))
            return hr;
        // Any negative value means no neighbour. With three buttons, next from the last and
        // previous from the first both end here, as do directions such as up or left.
        int next = -2;
        if (k < 0 && dir == NAVDIR_FIRSTCHILD && Count() > 0)
            next = 0;
        else if (k < 0 && dir == NAVDIR_LASTCHILD && Count() > 0)
            next = Count() - 1;
        else if (k >= 0 && dir == NAVDIR_NEXT && k + 1 < Count())
            next = k + 1;
        else if (k > 0 && dir == NAVDIR_PREVIOUS)
            next = k - 1;
        if (next < 0)
            return S_FALSE;
        SetI4(p, ChildIdOf(next));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* p) override {
        if (p == NULL)
            return E_POINTER;
        p->vt = VT_EMPTY;
        if (!Alive())
            return CO_E_OBJNOTCONNECTED;
        POINT pt = {x, y};
        ::ScreenToClient(m_state->hwnd, &pt);
        RECT client;
        ::GetClientRect(m_state->hwnd, &client);
        // A point outside the client area is S_FALSE with an empty variant, unlike one between the
        // buttons, which belongs to the client area itself.
        if (!::PtInRect(&client, pt))
            return S_FALSE;
        // Later buttons are not on top: the first in file order wins, as a
        // click's does.
        for (int k = 0; k < Count(); ++k) {
            const Rect& b = m_state->entries[k].bounds;
            // Right and bottom are exclusive, so two buttons that share an edge never both claim a
            // point.
            if (pt.x >= b.left && pt.x < b.right && pt.y >= b.top && pt.y < b.bottom) {
                SetI4(p, ChildIdOf(k));
                return S_OK;
            }
        }
        SetI4(p, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        int k = 0;
        HRESULT hr = Check(child, &k);
        if (FAILED(hr))
            return hr;
        if (k < 0)
            return DISP_E_MEMBERNOTFOUND;
        if (m_state->press)
            m_state->press(k);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The state outlives the window through the shared pointer, so a NULL hwnd is the only sign
    // that the window has gone.
    bool Alive() const { return m_state->hwnd != NULL; }
    int Count() const { return static_cast<int>(m_state->entries.size()); }
    // The child a VARIANT names: -1 for the client itself, 0..n-1 for the
    // buttons, n for the announcement (when allowed and there is one).
    HRESULT Check(const VARIANT& child, int* pk, bool bAnnouncement = false) const {
        // Comes before the id is looked at, so a client of a closed window learns that the object
        // is disconnected, not that its argument was wrong. *pk is written on success only.
        if (!Alive())
            return CO_E_OBJNOTCONNECTED;
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        LONG id = child.lVal;
        if (id == CHILDID_SELF) {
            *pk = -1;
            return S_OK;
        }
        if (id >= 1 && id <= Count()) {
            *pk = static_cast<int>(id - 1);
            return S_OK;
        }
        // Allowed only where the caller asks for it, and only while there is a text. Methods that
        // leave the flag off treat this id as invalid.
        if (bAnnouncement && id == Count() + 1 && !m_state->announcement.empty()) {
            *pk = Count();
            return S_OK;
        }
        return E_INVALIDARG;
    }
    // The common answer for properties no element has: no string and S_FALSE. The child id is not
    // examined, as the answer would be the same for each.
    HRESULT None(BSTR* p) const {
        if (p == NULL)
            return E_POINTER;
        *p = NULL;
        return Alive() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }

    // Shared with the window's side, so changes to titles, entries or focus show at the next call
    // without telling this object.
    std::shared_ptr<AccessibleState> m_state;
    // Starts at 1 for the creator, so AnswerGetObject must release once after passing the object
    // on.
    ULONG m_refs = 1;
};

} // namespace

// Answers a request for the window's client object. With *pbHandled false nothing was done and the
// return value means nothing, so the caller can leave the message to the default handling.
LRESULT AnswerGetObject(const std::shared_ptr<AccessibleState>& state, WPARAM wParam, LPARAM lParam,
                        bool* pbHandled) {
    *pbHandled = false;
    // The id arrives as a 32-bit signed value whatever the width of lParam.
    if (state == nullptr || state->hwnd == NULL || static_cast<LONG>(lParam) != OBJID_CLIENT)
        return 0;
    // Loaded only once a client really asks, so a program without a screen reader does not pay for
    // the DLL here.
    const Oleacc& api = LoadOleacc();
    if (api.lresultFromObject == nullptr)
        return 0;
    // Without memory for the object the request simply counts as not handled, and no exception is
    // thrown.
    ClientAccessible* acc = new (std::nothrow) ClientAccessible(state);
    if (acc == nullptr)
        return 0;
    // Wraps the object into a value that can be returned from the message. wParam is passed on
    // unchanged, as the function needs it to prepare the object for the client.
    LRESULT r = api.lresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(acc));
    // If no reference was taken this deletes the object, so acc must not be used below.
    acc->Release(); // LresultFromObject holds its own reference
    *pbHandled = true;
    return r;
}

} // namespace win32
