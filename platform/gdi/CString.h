// CString: the framework's string, reduced to what the picture object's
// file paths need: built from C strings or std::string, read as LPCTSTR.
// Decision: a null pointer makes an empty string, as the framework does.
#pragma once

#include "platform/WinTypes.h"

#include <string>

class CString {
public:
    CString() = default;
    CString(LPCTSTR psz) : m_str(psz ? psz : "") {}
    CString(const std::string& str) : m_str(str) {}

    operator LPCTSTR() const { return m_str.c_str(); }
    int GetLength() const { return int(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    bool operator==(const CString& other) const { return m_str == other.m_str; }

private:
    std::string m_str;
};
