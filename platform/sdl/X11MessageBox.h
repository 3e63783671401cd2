// The launcher's message boxes on X11, drawn here rather than by SDL, whose
// box lands beside its owner when no window manager reparents the owner and
// keeps a small fixed font on dense screens.
//
// Decisions:
// - The box is centred over its owner (the launcher's window), kept on the
//   screen, and is transient for it.
// - It is drawn once at its natural size with the X server's fixed font and
//   shown enlarged by whole pixels (nScale), as the launcher's picture is,
//   so that it stays sharp and legible at every scale.
// - Text is UTF-8 (the window layer converts data text); lines break at
//   blanks, or anywhere in a word too long for a line. Characters beyond the
//   font show as '?'.
// - Return, Enter or the space bar press the first button, Escape the last;
//   a click on a button presses it; the window manager's close counts as
//   Escape.
#pragma once

#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
typedef unsigned long XID;

// Shows the box and waits; the index of the button pressed, or -1 when no
// box could be shown (then nothing was). `pump`, when given, is called at
// least every kPumpMs while the box waits.
const int kPumpMs = 50;
int ShowX11MessageBox(Display* display, XID owner, const std::string& title,
                      const std::string& text, const std::vector<std::string>& buttons, int nScale,
                      const std::function<void()>& pump = nullptr);
