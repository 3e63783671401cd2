// PNG files for the authoring tools, read and written with libspng.
//
// Decisions:
// - A palette PNG (1, 2, 4 or 8 bits) is read as an indexed picture with its
//   palette exactly as stored; its transparency chunk is ignored (the
//   launcher has no transparency). Every other colour type is read as 8-bit
//   RGBA, 16-bit channels rounded by the library.
// - Pictures wider or higher than 16384 pixels are refused before decoding,
//   like the launcher's own limit on the picture size.
// - Indexed pictures are written as 8-bit palette PNGs whose palette holds
//   exactly the picture's entries; a pixel beyond the palette is refused.
#pragma once

#include "tools/Picture.h"

#include <string>

bool ReadPngFile(const std::string& path, SourcePicture* pPicture, std::string* pError);

bool WriteIndexedPngFile(const std::string& path, const IndexedPicture& picture,
                         std::string* pError);
// Writes RGB (alpha dropped).
bool WriteRgbPngFile(const std::string& path, const RgbaPicture& picture, std::string* pError);
