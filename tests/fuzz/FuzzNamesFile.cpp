// Fuzzes the names file's reader and the derived names: any bytes must give
// names the file format can hold again (written back, they read the same),
// and a program line of any bytes a derived name that is short, valid UTF-8
// and free of control characters, as screen readers and terminals get it.
#include "launcher/core/DerivedNames.h"
#include "launcher/core/NameText.h"
#include "launcher/core/NamesFile.h"
#include "launcher/core/ScreenNames.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

bool SameNames(const NamesFile& a, const NamesFile& b) {
    if (a.title != b.title)
        return false;
    for (int k = 0; k < kNamedButtons; ++k)
        if (a.buttons[k] != b.buttons[k])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    NamesFile names;
    std::vector<std::string> problems;
    if (ParseNamesFile(bytes, &names, &problems)) {
        for (const auto& entry : names.title)
            Check(NameProblem(entry.second).empty() &&
                  (entry.first.empty() || IsLanguageCode(entry.first)));
        for (const auto& byLanguage : names.buttons)
            for (const auto& entry : byLanguage)
                Check(NameProblem(entry.second).empty() &&
                      (entry.first.empty() || IsLanguageCode(entry.first)));
        NamesFile again;
        std::vector<std::string> none;
        Check(ParseNamesFile(NamesFileText(names), &again, &none) && none.empty());
        Check(SameNames(names, again));
    } else {
        Check(names.Empty() && size > kMaxNamesFileBytes);
    }

    // The same bytes as a program line and as a label.
    const std::string line = bytes.substr(0, 8192);
    const std::string derived = DeriveButtonName(DataTextToUtf8(line), 1);
    Check(NameProblem(derived).empty());
    Check(NameProblem(DeriveTitle(DataTextToUtf8(line), "")).empty());
    const ScreenNames shown = ChooseScreenNames(names, {"de"}, {line}, "T");
    Check(shown.buttons.size() == 1 && NameProblem(shown.buttons[0].name).empty());
    return 0;
}
