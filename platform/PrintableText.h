// Text from outside (a configuration file, a folder's name) made safe to
// print on a terminal: a control character in it could move the cursor,
// clear lines or rewrite what was printed before ("Problems:" into "OK").
//
// Decisions:
// - C0 controls (tab and line ends included), DEL and the C1 controls are
//   written as \xNN, one escape per byte: raw bytes 0x80 to 0x9F that are
//   not part of a UTF-8 character, and U+0080 to U+009F written in UTF-8
//   (both of its bytes).
// - Everything else is kept as it is: UTF-8 text, and the single-byte text
//   of old configuration files (Latin-1 letters from 0xA0).
// - A backslash stays a backslash: DOS paths are full of them.
#pragma once

#include <string>

std::string PrintableText(const std::string& text);
