// A frame's size from its file's header alone (PNG: IHDR; BMP: the info or
// core header), so that sizes are checked before any picture is decoded: a
// small file can declare a picture of a gigabyte.
#pragma once

#include <string>

// True with the width and height when `path` starts as a PNG or a BMP
// file does; false when it is neither or too short to say (the decoder
// then says what is wrong).
bool ReadFrameSize(const std::string& path, long* pWidth, long* pHeight);

// The size of the 8-bit BMP file image (with a full palette) that a frame of
// this size becomes in the archive.
unsigned long long PackedFrameBytes(long width, long height);
