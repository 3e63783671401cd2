#include "tools/ToolKit.h"

#include <cstdio>

namespace toolkit {

Args::Args(int argc, char** argv, const std::vector<std::string>& valued) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (optionsEnded || a.size() < 3 || a.compare(0, 2, "--") != 0) {
            if (a == "--" && !optionsEnded) {
                optionsEnded = true;
                continue;
            }
            m_positionals.push_back(a);
            continue;
        }
        std::string name = a.substr(2);
        std::string value;
        size_t eq = name.find('=');
        bool hasValue = eq != std::string::npos;
        if (hasValue) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        bool takesValue = false;
        for (const std::string& v : valued)
            takesValue = takesValue || v == name;
        if (takesValue && !hasValue) {
            if (i + 1 >= argc) {
                m_error = "option --" + name + " needs a value";
                continue;
            }
            value = argv[++i];
        }
        m_options.emplace_back(name, value);
    }
}

bool Args::Flag(const std::string& name) const {
    return Has(name);
}

bool Args::Has(const std::string& name) const {
    for (const auto& o : m_options)
        if (o.first == name)
            return true;
    return false;
}

std::string Args::Option(const std::string& name, const std::string& fallback) const {
    for (const auto& o : m_options)
        if (o.first == name)
            return o.second;
    return fallback;
}

std::string Args::Unknown(const std::vector<std::string>& known) const {
    for (const auto& o : m_options) {
        bool found = false;
        for (const std::string& k : known)
            found = found || k == o.first;
        if (!found)
            return o.first;
    }
    return std::string();
}

void PrintError(const std::string& tool, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", tool.c_str(), message.c_str());
}

bool ParseCount(const std::string& text, unsigned long max, unsigned long* pValue) {
    if (text.empty() || text.size() > 10)
        return false;
    unsigned long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<unsigned long>(c - '0');
    }
    if (v > max)
        return false;
    *pValue = v;
    return true;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace toolkit
