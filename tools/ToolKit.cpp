// The tools' shared helper: their way of saying what went wrong, and a JSON
// layout that keeps the form scripts and readers already know (nlohmann-json
// writes every value).
#include "tools/ToolKit.h"

#include "platform/PrintableText.h"

#include <cstdio>

namespace toolkit {

// Only the letters of the path are folded, so the extension has to be given in lower case: "A.PNG"
// matches ".png" but not ".PNG". The length test keeps the index below from wrapping.
bool HasExtension(const std::string& path, const std::string& extension) {
    if (path.size() < extension.size())
        return false;
    for (size_t i = 0; i < extension.size(); ++i) {
        char c = path[path.size() - extension.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i])
            return false;
    }
    return true;
}

void PrintError(const std::string& tool, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", tool.c_str(), PrintableText(message).c_str());
}

int StatusFor(const Problems& problems) {
    return problems.empty() ? kExitOk : kExitFailed;
}

// Warnings are printed but do not affect the status.
int ReportProblems(const std::string& tool, const Problems& problems, const Problems& warnings) {
    for (const std::string& w : warnings)
        PrintError(tool, "warning: " + w);
    for (const std::string& p : problems)
        PrintError(tool, p);
    return StatusFor(problems);
}

bool ParseCount(const std::string& text, unsigned long max, unsigned long* pValue) {
    // Leading zeros count towards the ten characters. Ten digits stay below 10^10, which a 64-bit
    // unsigned long holds without wrapping.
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

nlohmann::ordered_json AnsiJson(const std::string& text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

namespace {

std::string Scalar(const nlohmann::ordered_json& value) {
    // Compact, with non-ASCII escaped. Keys pass through here too, which gives them their quotes
    // and escapes.
    return value.dump(-1, ' ', true);
}

// `oneLine` holds inside an object nested in an array: all of it on one line.
std::string Layout(const nlohmann::ordered_json& value, int depth, bool oneLine) {
    const std::string indent(2 * depth, ' ');
    if (value.is_array()) {
        if (value.empty())
            return "[]";
        bool numbers = true;
        for (const auto& e : value)
            numbers = numbers && e.is_number();
        std::string s = "[";
        // An empty array has returned already, so numbers really speaks for its elements.
        if (numbers || oneLine) {
            for (const auto& e : value)
                s += (s.size() > 1 ? "," : "") + Layout(e, depth + 1, true);
            return s + "]";
        }
        // An array directly in the outer object has depth 1: its elements are indented by 4 and
        // its closing bracket by 2.
        for (const auto& e : value)
            s += (s.size() > 1 ? ",\n" : "\n") + indent + "  " + Layout(e, depth + 1, false);
        return s + "\n" + indent + "]";
    }
    if (value.is_object()) {
        // Only an object at the top is spread over lines. Any deeper one goes on a single line
        // and, through !outer, keeps the arrays inside it there too.
        const bool outer = depth == 0;
        std::string s = "{";
        for (const auto& member : value.items()) {
            // A length of 1 means that only the brace has been written, so no separator is due
            // yet.
            const char* separator = s.size() == 1 ? "" : outer ? "," : ", ";
            s += separator + std::string(outer ? "\n  " : "") + Scalar(member.key()) + ": " +
                 Layout(member.value(), depth + 1, !outer);
        }
        return s + (outer && !value.empty() ? "\n}" : "}");
    }
    return Scalar(value);
}

} // namespace

std::string JsonText(const nlohmann::ordered_json& value) {
    return Layout(value, 0, false) + "\n";
}

} // namespace toolkit
