// On POSIX systems the line on stderr is the whole notice (see
// DiscImageNotice.h).

#include "app/DiscImageNotice.h"

void ShowDiscImageNotice(const std::string&) {}
