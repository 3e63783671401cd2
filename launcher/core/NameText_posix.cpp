// Data text as UTF-8 on POSIX systems: the host's reading already is.
#include "launcher/core/NameText.h"

#include "platform/CodePage.h"

std::string DataTextToUtf8(const std::string& text) {
    return DataTextToHost(text);
}
