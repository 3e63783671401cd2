// Data text as UTF-8 on Windows: from the ANSI code page, through UTF-16.
#include "launcher/core/NameText.h"

#include <windows.h>

std::string DataTextToUtf8(const std::string& text) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is returned before it.
    if (text.empty())
        return text;
    // Each conversion runs twice, first without a buffer to get the size. Passing explicit lengths
    // keeps a terminating null out of the counts, so the strings are sized exactly.
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), NULL, 0);
    if (nWide <= 0)
        return std::string();
    std::wstring wide(static_cast<size_t>(nWide), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), &wide[0], nWide);
    const int nUtf8 = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), nWide, NULL, 0, NULL, NULL);
    if (nUtf8 <= 0)
        return std::string();
    std::string utf8(static_cast<size_t>(nUtf8), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), nWide, &utf8[0], nUtf8, NULL, NULL);
    return utf8;
}
