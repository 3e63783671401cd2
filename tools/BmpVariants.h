// The BMP files other programs write that the launcher's picture loader
// (CNewDib::LoadBMP) does not take: why it refuses one, in words, and a
// reader for the common ones, so authoring tools can take them.
//
// Read here: the OS/2 (12-byte) header; the 40-byte header and its longer
// versions (V2 to V5); top-down rows (negative height); BI_RGB at 1, 4, 8,
// 16, 24 and 32 bits; BI_BITFIELDS and BI_ALPHABITFIELDS at 16 and 32 bits,
// with masks of any width. Not read: compressed pictures (RLE is the
// launcher's own loader's; JPEG and PNG inside a BMP nobody needs).
//
// Decisions:
// - The file is untrusted: every offset and size is checked against its
//   length, and a side longer than 16384 pixels is refused.
// - A pixel whose index lies past the colour table reads as black, as in
//   the launcher; the palette is lengthened with black up to it.
// - 32-bit pictures whose alpha is all zero (many programs write it so) are
//   taken as opaque.
#pragma once

#include "tools/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

// Why a BMP file's form is one the launcher's loader refuses ("a top-down
// BMP (negative height)", "BITFIELDS colour masks", "an OS/2 BMP (12-byte
// header)", ...); empty when its headers name no such reason.
std::string BmpRefusalReason(const std::vector<uint8_t>& file);

// Reads the file as described above; false with *pError saying why not.
bool ReadBmpVariant(const std::vector<uint8_t>& file, SourcePicture* pPicture, std::string* pError);
