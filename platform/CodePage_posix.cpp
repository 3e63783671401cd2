// The data's code page on POSIX: one table of the 128 upper bytes, made
// once through the system's iconv, and case folding through the C.UTF-8
// locale's tables (towlower_l); where that locale is missing, ASCII case.

#include "platform/CodePage.h"

#include <iconv.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <mutex>

namespace {

const char* const kDefaultCodePage = "CP1252";
const char* const kReplacement = "\xEF\xBF\xBD"; // U+FFFD

struct CodePageTable {
    std::array<std::string, 128> upper; // UTF-8 of bytes 0x80 to 0xFF; empty: undefined
};

// The table of `iconvName`, or false when iconv does not know it or it is
// not a single-byte code page that keeps ASCII.
bool MakeTable(const std::string& iconvName, CodePageTable* pTable) {
    iconv_t cd = ::iconv_open("UTF-8", iconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    bool bSingleByte = true;
    CodePageTable table;
    for (int b = 0; b < 256 && bSingleByte; ++b) {
        ::iconv(cd, NULL, NULL, NULL, NULL);
        char in = static_cast<char>(b);
        char out[8];
        char* pIn = &in;
        char* pOut = out;
        size_t nIn = 1, nOut = sizeof(out);
        const bool bDone = ::iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<size_t>(-1);
        const std::string utf8(out, pOut - out);
        if (b < 0x80)
            bSingleByte = bDone && utf8 == std::string(1, in);
        else if (bDone)
            table.upper[b - 0x80] = utf8;
        // A byte that is only the start of a character: not single-byte.
        if (!bDone && errno == EINVAL)
            bSingleByte = false;
    }
    ::iconv_close(cd);
    if (bSingleByte)
        *pTable = table;
    return bSingleByte;
}

CodePageTable& Table() {
    static CodePageTable table = [] {
        CodePageTable t;
        MakeTable(kDefaultCodePage, &t);
        return t;
    }();
    return table;
}

std::string g_envProblem;

void ReadEnvironmentOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* name = std::getenv("BRINO_CODEPAGE");
        if (name != NULL && *name != '\0' && !SetDataCodePage(name, &g_envProblem))
            g_envProblem = "BRINO_CODEPAGE: " + g_envProblem;
    });
}

// Length of the valid UTF-8 sequence at p (of n bytes), or 0.
size_t Utf8Length(const unsigned char* p, size_t n, char32_t* pCode) {
    if (p[0] < 0x80) {
        *pCode = p[0];
        return 1;
    }
    size_t len = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 ? 2 : 0;
    if (len == 0 || len > n || p[0] > 0xF4)
        return 0;
    char32_t code = p[0] & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static const char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[len] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    *pCode = code;
    return len;
}

// Code points of a UTF-8 string, each invalid byte as U+FFFD.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    while (n > 0) {
        char32_t code = 0xFFFD;
        size_t len = Utf8Length(p, n, &code);
        if (len == 0)
            len = 1;
        out.push_back(code);
        p += len;
        n -= len;
    }
    return out;
}

char32_t Fold(char32_t c) {
    static locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (c < 0x80)
        return static_cast<char32_t>(std::tolower(static_cast<int>(c)));
    if (utf8 == static_cast<locale_t>(0))
        return c;
    return static_cast<char32_t>(::towlower_l(static_cast<wint_t>(c), utf8));
}

} // namespace

bool SetDataCodePage(const std::string& name, std::string* pProblem) {
    std::string iconvName = name.empty() ? kDefaultCodePage : name;
    if (iconvName.find_first_not_of("0123456789") == std::string::npos)
        iconvName = "CP" + iconvName;
    CodePageTable table;
    if (!MakeTable(iconvName, &table)) {
        if (pProblem != NULL)
            *pProblem = "'" + name +
                        "' is not a single-byte code page this system knows; names are read "
                        "as Windows-1252";
        Table() = CodePageTable();
        MakeTable(kDefaultCodePage, &Table());
        return false;
    }
    Table() = table;
    return true;
}

std::string DataCodePageProblem() {
    ReadEnvironmentOnce();
    return g_envProblem;
}

std::string DataTextToHost(const std::string& text) {
    ReadEnvironmentOnce();
    std::string out;
    out.reserve(text.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    while (n > 0) {
        char32_t code = 0;
        size_t len = Utf8Length(p, n, &code);
        if (len > 0) {
            out.append(reinterpret_cast<const char*>(p), len);
        } else {
            const std::string& utf8 = Table().upper[p[0] - 0x80];
            out += utf8.empty() ? kReplacement : utf8;
            len = 1;
        }
        p += len;
        n -= len;
    }
    return out;
}

bool HostNamesEqualFolded(const std::string& a, const std::string& b) {
    const std::u32string da = Decode(a);
    const std::u32string db = Decode(b);
    if (da.size() != db.size())
        return false;
    for (size_t i = 0; i < da.size(); ++i)
        if (Fold(da[i]) != Fold(db[i]))
            return false;
    return true;
}
