/*
 * Escapes control bytes in one left-to-right pass and copies the rest. Each position is tried as
 * ASCII, then as a UTF-8 character, and last as a lone byte, so that continuation bytes 80 to 9F
 * inside longer characters are not taken for controls.
 */
#include "platform/PrintableText.h"

#include <cstdio>

namespace {

void Escape(std::string& out, unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    out += buf;
}

// The length of the well-formed UTF-8 character at text[i] of two to four
// bytes, or 0.
size_t Utf8Length(const std::string& text, size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // C0 and C1 could only start overlong forms, and F5 upwards lies beyond U+10FFFF.
    const size_t len = c >= 0xC2 && c < 0xE0   ? 2
                       : c >= 0xE0 && c < 0xF0 ? 3
                       : c >= 0xF0 && c < 0xF5 ? 4
                                               : 0;
    // Keeps the loop below inside the text when a character is cut off at its end.
    if (len == 0 || i + len > text.size())
        return 0;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 0;
    return len;
}

} // namespace

std::string PrintableText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            Escape(out, c);
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const size_t len = Utf8Length(text, i)) {
            // U+0080 .. U+009F: C2 80 .. C2 9F.
            if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
                Escape(out, c);
                Escape(out, static_cast<unsigned char>(text[i + 1]));
            } else {
                out.append(text, i, len);
            }
            i += len;
        } else {
            // A lone 9B becomes \x9b, while a lone E9 stays.
            if (c < 0xA0)
                Escape(out, c);
            else
                out += static_cast<char>(c);
            ++i;
        }
    }
    return out;
}
