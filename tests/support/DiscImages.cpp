// Test disc images through xorriso (see DiscImages.h).

#include "tests/support/DiscImages.h"

#include "tests/support/RunProcess.h"
#include "tests/support/TestFiles.h"

#include <cstdio>

bool HaveXorriso() {
    // A shell that cannot find xorriso exits with 127, and a failed popen leaves status at -1, so
    // both count as missing.
    return RunProcess("xorriso -version").status == 0;
}

bool MakeIso(const std::string& source, const std::string& image, const std::string& options) {
    ProcessResult r = RunProcess("xorriso -as mkisofs -quiet " + options + " -o " +
                                 ShellQuote(image) + " " + ShellQuote(source));
    if (r.status != 0)
        std::fprintf(stderr, "xorriso failed: %s%s\n", r.out.c_str(), r.err.c_str());
    return r.status == 0;
}

namespace {

// Packs two decimal digits into one byte, tens in the high half: 34 becomes 0x34. n must lie
// between 0 and 99.
unsigned char Bcd(int n) {
    return static_cast<unsigned char>((n / 10) * 16 + n % 10);
}

} // namespace

bool MakeBinCue(const std::string& iso, const std::string& bin, const std::string& cue,
                int sectorSize) {
    const std::string data = ReadFileBytes(iso);
    // ReadFileBytes gives an empty string for a file it cannot open, so a missing image is refused
    // here, before BIN or CUE is written.
    if (data.empty() || data.size() % 2048 != 0)
        return false;
    std::string out;
    if (sectorSize == 2048) {
        out = data;
    } else {
        for (size_t s = 0; s < data.size() / 2048; ++s) {
            // The zero fill matters: bytes 0 and 11 close the sync pattern, and the last 288 bytes
            // are the error codes left at zero.
            std::string sector(2352, '\0');
            for (int i = 1; i <= 10; ++i)
                sector[i] = '\xFF';
            const size_t lba = s + 150; // the 2-second pre-gap
            // Minute, second and frame, at 75 frames a second: sector 0 has lba 150 and so the
            // header 00:02:00.
            sector[12] = static_cast<char>(Bcd(static_cast<int>(lba / 75 / 60)));
            sector[13] = static_cast<char>(Bcd(static_cast<int>(lba / 75 % 60)));
            sector[14] = static_cast<char>(Bcd(static_cast<int>(lba % 75)));
            sector[15] = 1; // mode 1
            sector.replace(16, 2048, data, s * 2048, 2048);
            out += sector;
        }
    }
    WriteFileBytes(bin, out);
    // The cue sheet names the BIN without its directory, so the two must be written side by side.
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, keeping the whole name.
    const std::string name = bin.substr(bin.rfind('/') + 1);
    WriteFileBytes(cue, "FILE \"" + name + "\" BINARY\n  TRACK 01 MODE1/" +
                            std::to_string(sectorSize) + "\n    INDEX 01 00:00:00\n");
    return true;
}

std::string SectorPattern(size_t n, size_t step) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * step + i / 2048) & 0xFF);
    return s;
}
