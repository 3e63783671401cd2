// Text from outside printed on a terminal: every control character escaped,
// byte by byte, everything else (UTF-8, single-byte letters) kept.
#include "platform/PrintableText.h"

#include <gtest/gtest.h>

TEST(PrintableText, EscapesControlCharactersAndKeepsText) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"SETUP\\SETUP.EXE", "SETUP\\SETUP.EXE"},
        {"A\rOK: fine\x1b[2K", "A\\x0dOK: fine\\x1b[2K"},
        {"line\nnext\ttab\x7f", "line\\x0anext\\x09tab\\x7f"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"}, // UTF-8: é €
        {"CAF\xC9.EXE", "CAF\xC9.EXE"},                           // Latin-1 É
        {"csi\x9b"
         "2J",
         "csi\\x9b2J"}, // C1 CSI as one byte
        {"csi\xC2\x9b"
         "2J",
         "csi\\xc2\\x9b2J"}, // C1 CSI in UTF-8
        {"\xC2", "\xC2"},    // cut UTF-8, not a control
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
}
