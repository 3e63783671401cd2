// DiscImage in builds without the ISO 9660 reader: every image is refused
// with a message saying so (see DiscImage.h).

#include "platform/DiscImage.h"

std::unique_ptr<DiscImage> DiscImage::Open(const std::string&, std::string* pError) {
    *pError = "this build of brino reads no disc images; open the image with the system "
              "first and give brino the drive or folder it shows";
    return nullptr;
}
