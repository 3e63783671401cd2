/*
 * Escapes text and detail separately, then joins them; an empty detail adds no second colon.
 */
#include "app/ErrorReport.h"

#include "platform/PrintableText.h"

std::string MessageReportLine(const std::string& text, const std::string& detail) {
    std::string line = "brino: " + PrintableText(text);
    if (!detail.empty())
        line += ": " + PrintableText(detail);
    return line + "\n";
}
