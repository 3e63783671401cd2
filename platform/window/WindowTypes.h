// The message, style and record definitions of the window layer: window
// messages, window styles, the creation and size records, message-box,
// system-metric, sound and spawn constants, with the values of the desktop
// API so that data and callers written for it read unchanged.
//
// A window handle is an opaque number (never a pointer to a record): a handle
// kept after its window is gone names nothing, and every call with it fails
// cleanly instead of touching freed memory.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;

struct HWND__;
typedef HWND__* HWND;
typedef void* HMENU;
typedef void* HINSTANCE;

// Window messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_GETMINMAXINFO 0x0024
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_TIMER 0x0113
#define WM_LBUTTONDOWN 0x0201
// The window layer's own: a screen reader pressed item wParam of the
// window's accessible tree (Accessible.h); handled by the window layer.
#define WM_ACCESSIBLE_PRESS 0x8F01

// Mouse key state carried by WM_LBUTTONDOWN.
#define MK_LBUTTON 0x0001

// Virtual-key codes carried by WM_KEYDOWN. The digits of the main row are
// their characters '0' to '9' (0x30 to 0x39); letters 'A' to 'Z'.
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_NUMPAD0 0x60
#define VK_NUMPAD9 0x69

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_EX_CLIENTEDGE 0x00000200L
#define DS_NOIDLEMSG 0x0100L

#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow and SetWindowPos.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// Message boxes.
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_YESNO 0x0004
#define MB_TYPEMASK 0x000F
#define MB_ICONSTOP 0x0010
#define MB_ICONEXCLAMATION 0x0030
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// System metrics and parameters.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SPI_GETWORKAREA 0x0030

// Sounds.
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002

// Process spawning.
#define _P_WAIT 0
#define _P_NOWAIT 1

// Framework identifiers and flags.
#define AFX_IDW_PANE_FIRST 0xE900
#define CBRS_ALIGN_ANY 0xF000
#define ID_HELP 0xE146
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCTSTR lpszName;
    LPCTSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
};

// Client coordinates travel in lParam as two signed 16-bit halves.
inline LPARAM MakePointLParam(int x, int y) {
    return (LPARAM)(((DWORD)(WORD)(short)y << 16) | (DWORD)(WORD)(short)x);
}
inline int PointXFromLParam(LPARAM l) {
    return (short)(WORD)((DWORD)l & 0xFFFF);
}
inline int PointYFromLParam(LPARAM l) {
    return (short)(WORD)(((DWORD)l >> 16) & 0xFFFF);
}
