// Fuzzes the check before the TOML parser with inputs made long: the bytes
// after the first are repeated (the first byte says how often, up to past
// the 1 MiB bound), so that nesting and dotted keys thousands deep come from
// short inputs. Any text gives a project or a list of problems, never a
// crash: the parser, which follows nesting by recursion, must never be
// handed what overflows its stack.
#include "tests/fuzz/FuzzSupport.h"
#include "tools/brino-make/ProjectFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    static const std::string path = fuzz::ScratchDir() + "/brino.toml";
    const std::string unit(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t wanted = (static_cast<size_t>(data[0]) + 1) * 4500; // to 1.1 MiB
    std::string text;
    text.reserve(wanted + unit.size());
    while (text.size() < wanted)
        text += unit;
    fuzz::WriteScratchFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    Project p;
    std::vector<std::string> problems;
    if (!ReadProjectFile(path, &p, &problems))
        FUZZ_CHECK(!problems.empty());
    else
        FUZZ_CHECK(problems.empty() && p.buttons.size() <= 10);
    return 0;
}
