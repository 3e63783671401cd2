// Between the picture object of the launcher (CNewDib, packed DIBs, BMP
// files) and the plain pictures of the authoring tools.
//
// Decisions:
// - Pictures of 1, 4 or 8 bits come out indexed, each pixel one byte, with
//   the colour table as their palette (all its entries, used or not); 16-,
//   24- and 32-bit pictures come out as RGBA (16 bits read as 5-5-5).
// - A pixel that refers past the colour table reads as black in the
//   launcher; the palette is lengthened with black entries up to it, so the
//   picture stays exactly what is shown.
// - The BMP image written for an archive entry is 8 bits per pixel,
//   uncompressed, bottom-up, its colour table exactly the palette
//   (biClrUsed = its size), rows padded to 4 bytes.
#pragma once

#include "image/Newdib.h"
#include "tools/Picture.h"

#include <string>
#include <vector>

bool PictureFromDib(CNewDib& dib, SourcePicture* pPicture, std::string* pError);

// A BMP file read by the picture object, as LoadBMP accepts it, or else in
// one of the forms BmpVariants.h reads.
bool ReadBmpFile(const std::string& path, SourcePicture* pPicture, std::string* pError);

// The BMP file image (file header included) of an indexed picture.
std::vector<uint8_t> BmpFileImage(const IndexedPicture& picture);

// Any picture as RGBA, alpha 255.
RgbaPicture ToRgba(const SourcePicture& picture);
