// The screen reader's side of the Windows scenario, through Microsoft Active
// Accessibility as a screen reader uses it: the window titled TITLE, its
// client object from AccessibleObjectFromWindow, and each child's name,
// role, location and default action, one line each:
//
//     client=NAME;children=N
//     button=NAME;x,y,cx,cy;role=R;action=A;focused=0|1
//
// With `press NAME` it then presses that child with accDoDefaultAction.
//
//     wine_access_client TITLE [press NAME]
//
// Status 1 when the window or its object never comes (20 s), or a call fails.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

std::string Narrow(BSTR s) {
    if (s == NULL)
        return "";
    int n = ::WideCharToMultiByte(CP_UTF8, 0, s, -1, NULL, 0, NULL, NULL);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, s, -1, &out[0], n, NULL, NULL);
    ::SysFreeString(s);
    return out;
}

VARIANT Child(LONG id) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

} // namespace

int main(int argc, char** argv) {
    // Each line leaves at once: Wine on an emulated i386 sometimes crashes
    // the process in COM's teardown, and what was said must not be lost.
    std::setvbuf(stdout, NULL, _IONBF, 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: wine_access_client TITLE [press NAME]\n");
        return 2;
    }
    HWND hwnd = NULL;
    for (int i = 0; i < 200 && (hwnd = ::FindWindowA(NULL, argv[1])) == NULL; ++i)
        ::Sleep(100);
    if (hwnd == NULL) {
        std::printf("no window titled %s\n", argv[1]);
        return 1;
    }
    ::CoInitialize(NULL);
    IAccessible* acc = NULL;
    HRESULT hr = E_FAIL;
    // The tree comes once the window has published it.
    for (int i = 0; i < 200; ++i) {
        hr = ::AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&acc));
        LONG n = 0;
        if (SUCCEEDED(hr) && acc != NULL && SUCCEEDED(acc->get_accChildCount(&n)) && n > 0)
            break;
        if (acc != NULL)
            acc->Release();
        acc = NULL;
        ::Sleep(100);
    }
    if (acc == NULL) {
        std::printf("no accessible client object (0x%08lx)\n", static_cast<unsigned long>(hr));
        return 1;
    }
    LONG n = 0;
    acc->get_accChildCount(&n);
    BSTR name = NULL;
    acc->get_accName(Child(CHILDID_SELF), &name);
    std::printf("client=%s;children=%ld\n", Narrow(name).c_str(), static_cast<long>(n));
    LONG pressed = 0;
    for (LONG id = 1; id <= n; ++id) {
        BSTR childName = NULL, action = NULL;
        VARIANT role, state;
        ::VariantInit(&role);
        ::VariantInit(&state);
        LONG x = 0, y = 0, cx = 0, cy = 0;
        if (FAILED(acc->get_accName(Child(id), &childName)) ||
            FAILED(acc->accLocation(&x, &y, &cx, &cy, Child(id))) ||
            FAILED(acc->get_accRole(Child(id), &role)) ||
            FAILED(acc->get_accState(Child(id), &state)) ||
            FAILED(acc->get_accDefaultAction(Child(id), &action))) {
            std::printf("a call on child %ld failed\n", static_cast<long>(id));
            return 1;
        }
        std::string text = Narrow(childName);
        std::printf("button=%s;%ld,%ld,%ld,%ld;role=%ld;action=%s;focused=%d\n", text.c_str(),
                    static_cast<long>(x), static_cast<long>(y), static_cast<long>(cx),
                    static_cast<long>(cy), static_cast<long>(role.lVal), Narrow(action).c_str(),
                    (state.lVal & STATE_SYSTEM_FOCUSED) != 0 ? 1 : 0);
        if (argc > 3 && std::string(argv[2]) == "press" && text == argv[3])
            pressed = id;
    }
    int status = 0;
    if (argc > 3) {
        hr = pressed != 0 ? acc->accDoDefaultAction(Child(pressed)) : E_INVALIDARG;
        std::printf("pressed=%s\n", SUCCEEDED(hr) ? "yes" : "no");
        status = SUCCEEDED(hr) ? 0 : 1;
    }
    acc->Release();
    ::CoUninitialize();
    return status;
}
