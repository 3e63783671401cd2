// Tells the user, on Windows in a message box, why a disc image could not
// be opened: a GUI program's stderr is often nowhere. The POSIX half says
// nothing more (stderr has said it). One header, two halves chosen by CMake.
#pragma once

#include <string>

void ShowDiscImageNotice(const std::string& text);
