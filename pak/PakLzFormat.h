// The escape-byte LZ token format of pak methods 2 and 3, in one place for
// the encoder (PakLzEncode.cpp), the decoder's exact step and its fast loops
// (PakLzDecode.cpp).
//
// Packed data: byte 0 is the escape value E, then tokens. A byte other than
// E is a literal. E opens a token; the control byte after it says what
// follows:
//   0x00                 an escaped E (the literal E itself);
//   1 kk nnnnn           a run: the kk+1 (1..4) pattern bytes that follow,
//                        repeated nnnnn+2 (2..33) times;
//   0 ss 0 llll          a back-reference, short form: offset field of
//                        width ss (1, 2 or 4 bytes for ss = 1, 2, 3), length
//                        llll+4 (4..19);
//   0 ss 1 wwww          a back-reference, long form: offset field as
//                        above, then a length field of 1, 2 or 4 bytes for
//                        wwww = 0, 1, 2.
// Every other control byte (ss = 0, or wwww above 2) is not a token.
// Fields are little-endian. An offset field holds the negative displacement
// in its width's bits; the missing high bits are ones (a 4-byte field holds
// it whole, so it can also say zero or positive: not a valid reference).
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>

namespace pakLz {

// Escape and control byte, before any field.
constexpr size_t kTokenHeadBytes = 2;
// The control byte of an escaped E.
constexpr BYTE kEscapedLiteral = 0x00;

// Runs.
constexpr unsigned kRunFlag = 0x80;
constexpr unsigned kRunPatternShift = 5;
constexpr unsigned kRunPatternMask = 3;
constexpr unsigned kRunCountMask = 0x1F;
constexpr size_t kRunMinCount = 2;
constexpr size_t kRunMaxCount = kRunMinCount + kRunCountMask;
constexpr size_t kRunMaxPattern = kRunPatternMask + 1;
constexpr size_t kRunMaxBytes = kRunMaxPattern * kRunMaxCount;

constexpr bool IsRun(unsigned ctl) {
    return (ctl & kRunFlag) != 0;
}
constexpr size_t RunPatternBytes(unsigned ctl) {
    return ((ctl >> kRunPatternShift) & kRunPatternMask) + 1;
}
constexpr size_t RunCount(unsigned ctl) {
    return (ctl & kRunCountMask) + kRunMinCount;
}
// k pattern bytes (1..4) repeated count times (2..33).
constexpr BYTE RunControl(size_t k, size_t count) {
    return static_cast<BYTE>(kRunFlag | (k - 1) << kRunPatternShift | (count - kRunMinCount));
}

// Back-references.
constexpr unsigned kOffsetShift = 5;
constexpr unsigned kOffsetMask = 3;
constexpr unsigned kLongForm = 0x10;
constexpr unsigned kLengthMask = 0x0F;
constexpr size_t kShortMinLength = 4;
constexpr size_t kShortMaxLength = kShortMinLength + kLengthMask;
constexpr size_t kMaxFieldBytes = 4;
// The longest token: head, offset field and length field.
constexpr size_t kMaxTokenBytes = kTokenHeadBytes + 2 * kMaxFieldBytes;

// Width of the offset field; 0 when the control byte has none (not a token).
constexpr unsigned OffsetBytes(unsigned ctl) {
    return ((ctl >> kOffsetShift) & kOffsetMask) == 0 ? 0 : 1u << (((ctl >> kOffsetShift) & 3) - 1);
}
constexpr bool IsLongForm(unsigned ctl) {
    return (ctl & kLongForm) != 0;
}
// Width of a long form's length field; 0 when the selector names none.
constexpr unsigned LengthBytes(unsigned ctl) {
    return (ctl & kLengthMask) > 2 ? 0 : 1u << (ctl & kLengthMask);
}
// A short form's length.
constexpr size_t ShortLength(unsigned ctl) {
    return (ctl & kLengthMask) + kShortMinLength;
}
// A back-reference control byte names a token when it has an offset field
// and, in the long form, a length field.
constexpr bool IsBackRef(unsigned ctl) {
    return !IsRun(ctl) && OffsetBytes(ctl) != 0 && (!IsLongForm(ctl) || LengthBytes(ctl) != 0);
}
// Bits a field of each width (1, 2 or 4) holds.
constexpr DWORD FieldMask(unsigned width) {
    return width >= 4 ? 0xFFFFFFFFu : (DWORD(1) << (8 * width)) - 1;
}

// The narrowest field of 1, 2 or 4 bytes that holds a backward distance
// (1 .. 2^32 - 1), or a length.
constexpr unsigned OffsetBytesFor(size_t distance) {
    return distance <= 0x100 ? 1 : distance <= 0x10000 ? 2 : 4;
}
constexpr unsigned LengthBytesFor(size_t length) {
    return length <= 0xFF ? 1 : length <= 0xFFFF ? 2 : 4;
}
constexpr unsigned Selector(unsigned width) {
    return width == 1 ? 1 : width == 2 ? 2 : 3;
}
constexpr bool FitsShortForm(size_t length) {
    return length >= kShortMinLength && length <= kShortMaxLength;
}
constexpr BYTE ShortBackRefControl(unsigned offsetBytes, size_t length) {
    return static_cast<BYTE>(Selector(offsetBytes) << kOffsetShift | (length - kShortMinLength));
}
constexpr BYTE LongBackRefControl(unsigned offsetBytes, unsigned lengthBytes) {
    return static_cast<BYTE>(Selector(offsetBytes) << kOffsetShift | kLongForm |
                             (lengthBytes == 1   ? 0
                              : lengthBytes == 2 ? 1
                                                 : 2));
}
// The offset field's value for a backward distance.
constexpr DWORD OffsetField(size_t distance) {
    return static_cast<DWORD>(0u - static_cast<DWORD>(distance));
}

static_assert(OffsetBytes(ShortBackRefControl(1, 4)) == 1 && OffsetBytes(0x40) == 2 &&
                  OffsetBytes(0x60) == 4 && OffsetBytes(0x10) == 0,
              "offset selector 1, 2, 3 names 1, 2, 4 bytes");
static_assert(LengthBytes(LongBackRefControl(1, 1)) == 1 &&
                  LengthBytes(LongBackRefControl(1, 2)) == 2 &&
                  LengthBytes(LongBackRefControl(1, 4)) == 4 && LengthBytes(0x13) == 0,
              "length selector 0, 1, 2 names 1, 2, 4 bytes");
static_assert(IsBackRef(0x20) && !IsBackRef(0x1F) && !IsBackRef(0x33) && IsBackRef(0x72),
              "back-reference control bytes");
static_assert(RunPatternBytes(RunControl(3, 33)) == 3 && RunCount(RunControl(3, 33)) == 33,
              "run control bytes");

} // namespace pakLz
