// The data's code page on Windows: the system reads data text in its own
// ANSI code page, so nothing is converted here.

#include "platform/CodePage.h"

#include <cstring>

bool SetDataCodePage(const std::string&, std::string*) {
    return true;
}

std::string DataCodePageProblem() {
    return std::string();
}

std::string DataTextToHost(const std::string& text) {
    return text;
}

bool HostNamesEqualFolded(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::_strnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}
