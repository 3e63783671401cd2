// Reducing a true-colour picture to an indexed one of at most 256 colours.
//
// Decisions:
// - A picture of 256 colours or fewer keeps them exactly (no library call):
//   grey pictures and pictures drawn with few colours come out unchanged.
// - Otherwise libimagequant chooses the palette and maps the pixels (at its
//   speed 8, see Quantizer.cpp), with
//   its Floyd-Steinberg dithering when `dither` is set and none otherwise.
// - The launcher has no transparency: partly transparent pixels are blended
//   over black first.
// - Every picture gets its own palette; a frame's colour table is its own.
#pragma once

#include "tools/Picture.h"

#include <string>

bool QuantizePicture(const RgbaPicture& in, bool dither, IndexedPicture* pOut, std::string* pError);
