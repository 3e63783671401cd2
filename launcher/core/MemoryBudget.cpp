// The memory budget of decoded pictures: its default and bounds, sizes as
// users write them, and the sum the view checks before decoding.
#include "launcher/core/MemoryBudget.h"

#include "platform/PhysicalMemory.h"

#include <cstdio>

namespace {

const uint64_t kKiB = uint64_t(1) << 10;
const uint64_t kMiB = uint64_t(1) << 20;
const uint64_t kGiB = uint64_t(1) << 30;

} // namespace

uint64_t MaxPictureBudget() {
    // The pointer size picks the bound at compile time. The uint64_t operands matter: 64 shifted
    // by 40 does not fit a 32-bit int.
    return sizeof(void*) >= 8 ? uint64_t(64) << 40 : uint64_t(1536) * kMiB;
}

uint64_t DefaultPictureBudget() {
    const uint64_t half = GetPhysicalMemoryBytes() / 2;
    // A half of 0 falls back to the fixed default, since a budget of 0 would admit no picture.
    // With 512 MiB of memory the budget is 256 MiB; with 8 GiB it stays 1 GiB.
    uint64_t budget = half != 0 && half < kDefaultPictureBudget ? half : kDefaultPictureBudget;
    return budget < MaxPictureBudget() ? budget : MaxPictureBudget();
}

bool ParseMemorySize(const std::string& text, uint64_t* pBytes, std::string* pError) {
    size_t nDigits = 0;
    while (nDigits < text.size() && text[nDigits] >= '0' && text[nDigits] <= '9')
        ++nDigits;
    uint64_t unit = 1;
    // A unit is taken only when exactly one character follows the digits: "512M" has 3 digits in 4
    // characters. "4GB" leaves two characters, so it falls to the branch below and is refused
    // through unit 0.
    if (nDigits + 1 == text.size()) {
        switch (text[nDigits]) {
        case 'k':
        case 'K':
            unit = kKiB;
            break;
        case 'm':
        case 'M':
            unit = kMiB;
            break;
        case 'g':
        case 'G':
            unit = kGiB;
            break;
        default:
            unit = 0;
        }
    } else if (nDigits != text.size()) {
        unit = 0;
    }
    // The digit count is tested as well because "" and "K" get this far with a usable unit but no
    // number.
    if (nDigits == 0 || unit == 0) {
        *pError = "'" + text + "' is not a size (a number of bytes, or with K, M or G: 512M, 4G)";
        return false;
    }
    const uint64_t max = MaxPictureBudget();
    uint64_t count = 0;
    // max is at most 2^46, so a count that has passed the check can be multiplied by 10 without
    // leaving 64 bits.
    for (size_t i = 0; i < nDigits; ++i) {
        count = count * 10 + static_cast<uint64_t>(text[i] - '0');
        if (count > max) // also keeps the next step from overflowing
            break;
    }
    // Dividing max instead of multiplying count keeps the comparison free of overflow. With a max
    // of 64 TiB, 65536G passes and 65537G is refused; with 1536 MiB the quotient for G is 1, so 2G
    // is refused.
    if (count > max / unit) {
        *pError =
            text + " is more than this build can address (at most " + FormatMemorySize(max) + ")";
        return false;
    }
    if (count == 0) {
        *pError = "a size of 0 lets no picture load";
        return false;
    }
    *pBytes = count * unit;
    return true;
}

std::string FormatMemorySize(uint64_t nBytes) {
    struct Unit {
        uint64_t size;
        const char* name;
    } const units[] = {{uint64_t(1) << 40, "TiB"}, {kGiB, "GiB"}, {kMiB, "MiB"}, {kKiB, "KiB"}};
    char buf[64];
    for (const Unit& u : units) {
        // Units run from largest to smallest, so the first that fits gives a whole part of at
        // least 1.
        if (nBytes >= u.size) {
            const unsigned long long whole = nBytes / u.size;
            // Only exact multiples go without a decimal: 1 GiB plus a byte reads "1.0 GiB". For
            // 1536 MiB the remainder of 512 MiB times 10, over 1 GiB, gives 5, hence "1.5 GiB".
            if (nBytes % u.size == 0) {
                std::snprintf(buf, sizeof buf, "%llu %s", whole, u.name);
            } else {
                // Tenths rounded down: a size just under the next unit must
                // not read as that unit (1 GiB less a byte is 1023.9 MiB).
                const unsigned long long tenths = nBytes % u.size * 10 / u.size;
                std::snprintf(buf, sizeof buf, "%llu.%llu %s", whole, tenths, u.name);
            }
            return buf;
        }
    }
    return std::to_string(nBytes) + (nBytes == 1 ? " byte" : " bytes");
}

std::string OverBudgetText(uint64_t total, uint64_t budget, int nPictures, uint64_t soundBytes,
                           int nSounds) {
    // The pictures' own sum is kept for the message, because total includes the sounds from the
    // next line on.
    const uint64_t pictures = total;
    total += soundBytes;
    if (total <= budget)
        return std::string();
    std::string text = "the " + std::to_string(nPictures) + " pictures decode to " +
                       std::to_string(pictures) + " bytes";
    if (soundBytes != 0)
        text += " and the " + std::to_string(nSounds) +
                (nSounds == 1 ? " sound takes " : " sounds take ") + std::to_string(soundBytes) +
                " bytes, " + std::to_string(total) + " bytes together";
    text += " (" + FormatMemorySize(total) + "), more than the memory budget of " +
            std::to_string(budget) + " bytes (" + FormatMemorySize(budget) + "); ";
    const uint64_t max = MaxPictureBudget();
    // No option value is suggested here, as ParseMemorySize would refuse any size large enough.
    if (total > max)
        return text + "that is more than this build can address (at most " + FormatMemorySize(max) +
               ")";
    // The smallest whole number of GiB (or MiB) that holds them.
    std::string size = std::to_string((total + kGiB - 1) / kGiB) + "G";
    // MiB serve below 1 GiB, and where rounding up to whole GiB would pass max. With a max of 1536
    // MiB, a total of 1200 MiB would round to 2G, which is refused, so 1200M is suggested.
    if (total < kGiB || (total + kGiB - 1) / kGiB * kGiB > max)
        size = std::to_string((total + kMiB - 1) / kMiB) + "M";
    return text + "start brino with --memory-limit " + size + " (or more) to allow them";
}

std::string OverBudgetWhileBuildingText(uint64_t built, uint64_t budget, int nBuilt, int nSlots,
                                        uint64_t soundBytes) {
    if (built + soundBytes <= budget)
        return std::string();
    const std::string sounds =
        soundBytes != 0 ? " and the sounds " + std::to_string(soundBytes) + " bytes" : "";
    // No exact size is suggested, since only the first nBuilt pictures have been counted and the
    // rest may add more.
    return "the first " + std::to_string(nBuilt) + " of " + std::to_string(nSlots) +
           " pictures take " + std::to_string(built) + " bytes (" + FormatMemorySize(built) +
           ") as built" + sounds + ", more than the memory budget of " + std::to_string(budget) +
           " bytes (" + FormatMemorySize(budget) +
           "): compressed pictures make more than their entries declare; start brino with a "
           "larger --memory-limit to allow them";
}
