// Data text as UTF-8, the one encoding names are kept in: screen readers,
// terminals and JSON all take it.
//
// Decisions:
// - POSIX systems read data text as they show it anywhere else (the data's
//   code page, platform/CodePage.h), already UTF-8.
// - Windows reads data text in its ANSI code page: converted from there.
#pragma once

#include <string>

std::string DataTextToUtf8(const std::string& text);
