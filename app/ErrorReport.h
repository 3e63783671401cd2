// The line the launcher writes on its error output for each message box:
// "brino: TEXT" or "brino: TEXT: DETAIL". Both may quote the configuration
// (a program's path) or a folder's name, so control characters in them are
// escaped (PrintableText.h): a hostile configuration cannot rewrite what a
// terminal shows.
#pragma once

#include <string>

std::string MessageReportLine(const std::string& text, const std::string& detail);
