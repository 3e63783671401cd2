// A message box for a disc image brino.exe cannot open (see
// DiscImageNotice.h): Windows mounts images itself.

#include "app/DiscImageNotice.h"

#include <windows.h>

void ShowDiscImageNotice(const std::string& text) {
    const std::string message =
        text + "\n\nWindows opens disc images itself: double-click the image to show it as a "
               "drive, then start brino.exe on that drive (or give brino.exe the drive, such "
               "as E:\\).";
    ::MessageBoxA(NULL, message.c_str(), "brino", MB_OK | MB_ICONINFORMATION);
}
