// A small modal message box in Xlib: layout at natural size, drawn into a
// pixmap, enlarged by whole pixels into the window, and a loop over this
// window's events alone (the others stay queued for SDL).

#include "platform/sdl/X11MessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>

namespace {

// Lengths are in natural pixels, before the enlargement. kMargin is both the rim around the
// contents and the gap between text and buttons and between neighbouring buttons, so a change
// moves all of them together.
const int kMargin = 12;
const int kButtonWidth = 72;
const int kButtonHeight = 24;
// With a font 6 pixels wide a line holds 480 / 6 = 80 characters. The box itself can get wider
// than this when the row of buttons needs more room.
const int kMaxTextWidth = 480; // natural pixels
const unsigned long kBackground = 0xECECEC, kText = 0x000000, kButton = 0xD8D8D8,
                    kBorder = 0x707070;

// UTF-8 to the font's 16-bit characters; what is beyond them becomes '?'.
std::vector<XChar2b> Wide(const std::string& s) {
    // Each sequence yields exactly one 16-bit character. Bytes C3 A9 give 3 << 6 | 0x29 = 0xE9,
    // and E2 82 AC give 0x20AC, stored as byte1 0x20 and byte2 0xAC.
    std::vector<XChar2b> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The default covers a stray continuation byte and a sequence cut off by the end of the
        // string: one '?' is written and one byte skipped, so the loop moves on even over broken
        // input.
        unsigned code = '?';
        size_t len = 1;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            code = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
            code = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                   (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        // XChar2b holds the high byte first whatever the machine's byte order, hence the split by
        // hand.
        out.push_back(XChar2b{static_cast<unsigned char>(code >> 8),
                              static_cast<unsigned char>(code & 0xFF)});
        i += len;
    }
    return out;
}

int Width(XFontStruct* font, const std::vector<XChar2b>& text) {
    // Wraps the pixel measure that line breaking, box layout and label centring share, so all
    // three agree on how wide a text is.
    return text.empty() ? 0 : XTextWidth16(font, text.data(), static_cast<int>(text.size()));
}

// The text in lines no wider than `most` pixels: at the blanks, or within a
// word that alone is wider.
std::vector<std::vector<XChar2b>> Lines(XFontStruct* font, const std::string& text, int most) {
    std::vector<std::vector<XChar2b>> lines;
    size_t start = 0;
    // The `<=` makes a line of what follows the last newline even when that is nothing: "a\n"
    // gives "a" and an empty line, and an empty text gives one empty line. The result therefore
    // has at least one line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::vector<XChar2b> para = Wide(text.substr(start, end - start));
        std::vector<XChar2b> line;
        // Index in `line`, not in `para`, of the latest blank. It has to be reset whenever `line`
        // is replaced.
        size_t lastBlank = std::string::npos;
        for (size_t i = 0; i < para.size(); ++i) {
            line.push_back(para[i]);
            if (para[i].byte1 == 0 && para[i].byte2 == ' ')
                lastBlank = line.size() - 1;
            // The size check keeps at least one character on a line. Without it a single character
            // wider than `most` would be moved to the next line again and again, leaving empty
            // lines behind.
            if (line.size() > 1 && Width(font, line) > most) {
                std::vector<XChar2b> rest;
                if (lastBlank != std::string::npos) {
                    // The tail is copied before the line is cut, and the blank itself goes to
                    // neither part. When "one two" overflows at the 'o', the line becomes "one"
                    // and "two" carries on in the next.
                    rest.assign(line.begin() + lastBlank + 1, line.end());
                    line.resize(lastBlank);
                } else {
                    // No blank to break at: only the character that overflowed moves on, and the
                    // word is split there.
                    rest.push_back(line.back());
                    line.pop_back();
                }
                lines.push_back(line);
                line = rest;
                // The rest began after the last blank, so it holds none itself.
                lastBlank = std::string::npos;
            }
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

Atom AtomOf(Display* d, const char* name) {
    // False asks the server to create the atom when it does not exist yet, so the name need not
    // have been used by a window manager before.
    return XInternAtom(d, name, False);
}

// What drawing, hit testing and the event loop share. It has no destructor: ShowX11MessageBox
// destroys the window and the image itself once the loop ends.
struct Box {
    Display* d = nullptr;
    Window window = 0;
    XImage* image = nullptr; // the enlarged picture of the box
    int cx = 0, cy = 0;      // natural size
    int nScale = 1;
    std::vector<XRectangle> buttons; // natural coordinates
};

// The box drawn at natural size, then enlarged into an image of the window.
bool Render(Box& box, XFontStruct* font, const std::vector<std::vector<XChar2b>>& lines,
            const std::vector<std::string>& labels) {
    Display* d = box.d;
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    const unsigned depth = static_cast<unsigned>(DefaultDepth(d, screen));
    // Drawing goes to a pixmap of the screen's default depth, so the pixels read back from it fit
    // the image built below without conversion.
    Pixmap pixmap = XCreatePixmap(d, root, box.cx, box.cy, depth);
    GC gc = XCreateGC(d, pixmap, 0, NULL);
    XSetFont(d, gc, font->fid);
    XSetForeground(d, gc, kBackground);
    XFillRectangle(d, pixmap, gc, 0, 0, box.cx, box.cy);
    // Its own border, drawn with it, so it scales with it.
    XSetForeground(d, gc, kBorder);
    // XDrawRectangle covers one pixel more than the width and height it is given, so the -1 keeps
    // the right and bottom edges inside the pixmap. The button borders below do the same.
    XDrawRectangle(d, pixmap, gc, 0, 0, box.cx - 1, box.cy - 1);
    XSetForeground(d, gc, kText);
    const int lineHeight = font->ascent + font->descent;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty())
            XDrawString16(d, pixmap, gc, kMargin,
                          kMargin + font->ascent + static_cast<int>(i) * lineHeight,
                          lines[i].data(), static_cast<int>(lines[i].size()));
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const XRectangle& r = box.buttons[i];
        XSetForeground(d, gc, kButton);
        XFillRectangle(d, pixmap, gc, r.x, r.y, r.width, r.height);
        XSetForeground(d, gc, kBorder);
        XDrawRectangle(d, pixmap, gc, r.x, r.y, r.width - 1, r.height - 1);
        const std::vector<XChar2b> label = Wide(labels[i]);
        XSetForeground(d, gc, kText);
        // The y is the baseline, not the top of the letters. With ascent 11 and descent 2 it lies
        // (24 + 11 - 2) / 2 = 16 pixels below the button's top, which centres the letters in the
        // button.
        XDrawString16(d, pixmap, gc, r.x + (r.width - Width(font, label)) / 2,
                      r.y + (r.height + font->ascent - font->descent) / 2, label.data(),
                      static_cast<int>(label.size()));
    }
    // Reads the finished picture back to the client, where it can be enlarged. The graphics
    // context and the pixmap are no longer needed after this, whether or not the read succeeded.
    XImage* natural = XGetImage(d, pixmap, 0, 0, box.cx, box.cy, AllPlanes, ZPixmap);
    XFreeGC(d, gc);
    XFreePixmap(d, pixmap);
    if (natural == nullptr)
        return false;
    const int n = box.nScale;
    const int bytes = (natural->bits_per_pixel + 7) / 8;
    // Must come from malloc, because the image takes the block over and XDestroyImage releases it
    // with free. Only when XCreateImage fails is it still ours to free.
    char* data = static_cast<char*>(malloc(static_cast<size_t>(box.cx) * n * box.cy * n * bytes));
    if (data == nullptr) {
        XDestroyImage(natural);
        return false;
    }
    // The final 0 lets Xlib work out the row length from the width and the padding.
    box.image = XCreateImage(d, DefaultVisual(d, screen), depth, ZPixmap, 0, data, box.cx * n,
                             box.cy * n, natural->bitmap_pad, 0);
    if (box.image == nullptr) {
        free(data);
        XDestroyImage(natural);
        return false;
    }
    for (int y = 0; y < box.cy; ++y)
        for (int x = 0; x < box.cx; ++x) {
            // Each natural pixel becomes a block of n by n equal ones. At n = 2 the pixel (3, 1)
            // fills columns 6 to 7 and rows 2 to 3, so nothing is blended and edges stay sharp.
            const unsigned long pixel = XGetPixel(natural, x, y);
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx)
                    XPutPixel(box.image, x * n + dx, y * n + dy, pixel);
        }
    XDestroyImage(natural);
    return true;
}

// The owner's rectangle on the root window; false when it has none.
bool OwnerRect(Display* d, Window owner, int* px, int* py, int* pcx, int* pcy) {
    // Translating (0, 0) into the root's coordinates gives the true place on the screen even when
    // a window manager has put the owner inside a frame, where the attributes' x and y would be
    // relative to that frame.
    XWindowAttributes a;
    Window child;
    if (owner == 0 || !XGetWindowAttributes(d, owner, &a) ||
        !XTranslateCoordinates(d, owner, a.root, 0, 0, px, py, &child))
        return false;
    *pcx = a.width;
    *pcy = a.height;
    return true;
}

// Takes window pixels and scales the natural rectangles up to match. The right and bottom edges
// are exclusive: at scale 2 a button at x 12, 72 wide, takes 24 to 167. Returns -1 between the
// buttons.
int HitButton(const Box& box, int x, int y) {
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const XRectangle& r = box.buttons[i];
        if (x >= r.x * box.nScale && x < (r.x + r.width) * box.nScale && y >= r.y * box.nScale &&
            y < (r.y + r.height) * box.nScale)
            return static_cast<int>(i);
    }
    return -1;
}

// Predicate for XIfEvent and XCheckIfEvent, which take only matching events out of the queue. Xlib
// calls it in the middle of its own queue handling, so it must not call Xlib itself.
Bool ForBox(Display*, XEvent* e, XPointer arg) {
    return e->xany.window == *reinterpret_cast<Window*>(arg) ? True : False;
}

} // namespace

int ShowX11MessageBox(Display* d, XID owner, const std::string& title, const std::string& text,
                      const std::vector<std::string>& labels, int nScale,
                      const std::function<void()>& pump) {
    // At least one label is needed: the index of the last one serves as the answer to Escape, and
    // 0 as the answer to Return.
    if (d == nullptr || labels.empty())
        return -1;
    XFontStruct* font =
        XLoadQueryFont(d, "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso10646-1");
    if (font == nullptr)
        font = XLoadQueryFont(d, "fixed");
    if (font == nullptr)
        return -1;

    Box box;
    box.d = d;
    // Keeps the scale between 1 and 8, so 0 becomes 1 and 12 becomes 8. Render multiplies sizes by
    // it and would get an empty image from 0.
    box.nScale = std::max(1, std::min(nScale, 8));
    const std::vector<std::vector<XChar2b>> lines = Lines(font, text, kMaxTextWidth);
    int textWidth = 0;
    for (const auto& line : lines)
        textWidth = std::max(textWidth, Width(font, line));
    const int lineHeight = font->ascent + font->descent;
    const int nButtons = static_cast<int>(labels.size());
    // One gap fewer than there are buttons: two take 2 * 72 + 12 = 156, which makes the box at
    // least 180 wide.
    const int buttonsWidth = nButtons * kButtonWidth + (nButtons - 1) * kMargin;
    box.cx = std::max(textWidth, buttonsWidth) + 2 * kMargin;
    box.cy =
        kMargin + static_cast<int>(lines.size()) * lineHeight + kMargin + kButtonHeight + kMargin;
    for (int i = 0; i < nButtons; ++i)
        box.buttons.push_back(XRectangle{
            static_cast<short>((box.cx - buttonsWidth) / 2 + i * (kButtonWidth + kMargin)),
            static_cast<short>(box.cy - kMargin - kButtonHeight),
            static_cast<unsigned short>(kButtonWidth), static_cast<unsigned short>(kButtonHeight)});
    // Done before any window exists, so a failure here shows nothing and leaves only the font to
    // free. On success the text is already pixels in the image, and the font can go as well.
    if (!Render(box, font, lines, labels)) {
        XFreeFont(d, font);
        return -1;
    }
    XFreeFont(d, font);

    // Centred over the owner (else on the screen), kept on the screen.
    const int screen = DefaultScreen(d);
    const int cx = box.cx * box.nScale, cy = box.cy * box.nScale;
    int ox = 0, oy = 0, ocx = DisplayWidth(d, screen), ocy = DisplayHeight(d, screen);
    // The result can be ignored: without an owner the values keep their defaults, the whole
    // screen, and the box is centred on that.
    OwnerRect(d, owner, &ox, &oy, &ocx, &ocy);
    // An owner at 100, 800 wide, and a box of 360 give 100 + 220 = 320. The outer max comes last,
    // so a box larger than the screen keeps its top left corner visible.
    const int x = std::max(0, std::min(ox + (ocx - cx) / 2, DisplayWidth(d, screen) - cx));
    const int y = std::max(0, std::min(oy + (ocy - cy) / 2, DisplayHeight(d, screen) - cy));

    XSetWindowAttributes attributes;
    attributes.background_pixel = kBackground;
    // StructureNotifyMask is what delivers the MapNotify on which the box takes the focus.
    attributes.event_mask =
        ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    box.window = XCreateWindow(d, RootWindow(d, screen), x, y, cx, cy, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(d, box.window, title.c_str());
    // XStoreName sets the older title property, which does not declare UTF-8. This one does, and
    // window managers that know it prefer it.
    XChangeProperty(d, box.window, AtomOf(d, "_NET_WM_NAME"), AtomOf(d, "UTF8_STRING"), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    if (owner != 0)
        XSetTransientForHint(d, box.window, owner);
    Atom dialog = AtomOf(d, "_NET_WM_WINDOW_TYPE_DIALOG");
    // Format 32 means an array of longs to Xlib, whatever their size in memory. Atom is an
    // unsigned long, so its address can be passed as it is.
    XChangeProperty(d, box.window, AtomOf(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    Atom deleteWindow = AtomOf(d, "WM_DELETE_WINDOW");
    // Asks for a message when the user closes the box. Without it a window manager would typically
    // cut the program's whole connection to the server.
    XSetWMProtocols(d, box.window, &deleteWindow, 1);
    if (XSizeHints* hints = XAllocSizeHints()) {
        hints->flags = USPosition | USSize | PMinSize | PMaxSize;
        hints->x = x;
        hints->y = y;
        // Equal minimum and maximum sizes make the box fixed, as the image exists in one size
        // only.
        hints->width = hints->min_width = hints->max_width = cx;
        hints->height = hints->min_height = hints->max_height = cy;
        XSetWMNormalHints(d, box.window, hints);
        XFree(hints);
    }
    XMapRaised(d, box.window);

    const int escape = nButtons - 1;
    int result = -1;
    int pressed = -1;
    while (result < 0) {
        XEvent e;
        if (pump) {
            // Wakes now and then to let the caller answer a screen reader.
            while (!XCheckIfEvent(d, &e, ForBox, reinterpret_cast<XPointer>(&box.window))) {
                pump();
                pollfd p = {ConnectionNumber(d), POLLIN, 0};
                ::poll(&p, 1, kPumpMs);
            }
        } else {
            // Without a pump there is nothing to do in between, so this blocks until an event for
            // the box arrives.
            XIfEvent(d, &e, ForBox, reinterpret_cast<XPointer>(&box.window));
        }
        switch (e.type) {
        // The focus can be set only now: the server refuses it for a window that is not viewable
        // yet.
        case MapNotify:
            // Without a window manager nobody else gives the box the keys.
            XSetInputFocus(d, box.window, RevertToParent, CurrentTime);
            break;
        case Expose:
            // Exposed areas arrive as a series counting down to 0. The whole image is put at the
            // last one, so one drawing serves the series.
            if (e.xexpose.count == 0) {
                GC gc = XCreateGC(d, box.window, 0, NULL);
                XPutImage(d, box.window, gc, box.image, 0, 0, 0, 0, cx, cy);
                XFreeGC(d, gc);
            }
            break;
        case KeyPress: {
            // Index 0 is the key without modifiers, so Shift or Caps Lock makes no difference.
            const KeySym key = XLookupKeysym(&e.xkey, 0);
            if (key == XK_Return || key == XK_KP_Enter || key == XK_space)
                result = 0;
            else if (key == XK_Escape)
                result = escape;
            break;
        }
        case ButtonPress:
            // Only remembers the button. Pressing another mouse button, or pressing beside the
            // buttons, sets -1 and so calls off a click already begun.
            pressed = e.xbutton.button == Button1 ? HitButton(box, e.xbutton.x, e.xbutton.y) : -1;
            break;
        case ButtonRelease:
            // Press and release must hit the same button, so dragging off it before letting go
            // cancels. The server reports the release to this window even when the pointer has
            // left it.
            if (e.xbutton.button == Button1 && pressed >= 0 &&
                HitButton(box, e.xbutton.x, e.xbutton.y) == pressed)
                result = pressed;
            pressed = -1;
            break;
        case ClientMessage:
            // The first data item names the protocol, which tells a close request from other
            // client messages.
            if (static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow)
                result = escape;
            break;
        default:
            break;
        }
    }
    XDestroyWindow(d, box.window);
    // Frees the pixel data along with the image, so it waits until no Expose can ask for it.
    XDestroyImage(box.image);
    // The keys go back to the owner, which nobody else would do without a
    // window manager.
    XWindowAttributes a;
    // Focusing a window that is not viewable is an X error, so a hidden or minimised owner is left
    // alone.
    if (owner != 0 && XGetWindowAttributes(d, owner, &a) && a.map_state == IsViewable)
        XSetInputFocus(d, owner, RevertToParent, CurrentTime);
    // The loop has ended, so nothing here would send the buffered requests soon. Without this the
    // box could stay on the screen after the answer was given.
    XFlush(d);
    return result;
}
