// Fuzzes the reading of brino-make project files: any bytes give a project or
// a list of problems, never a crash, and a project read keeps its promises:
// paths stay inside their directories, the INI's text is one line of single
// bytes, areas hold the numbers allowed.
#include "tests/fuzz/FuzzSupport.h"
#include "tools/brino-make/ProjectFile.h"

#include <cstdint>

namespace {

void IniLine(const std::string& s) {
    FUZZ_CHECK(!s.empty());
    for (char c : s)
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

void Area(const RECT& r) {
    for (LONG v : {r.left, r.top, r.right, r.bottom})
        FUZZ_CHECK(v >= -1 && v <= 16384);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchDir() + "/brino.toml";
    fuzz::WriteScratchFile(path, data, size);
    Project p;
    std::vector<std::string> problems;
    if (!ReadProjectFile(path, &p, &problems)) {
        FUZZ_CHECK(!problems.empty());
        return 0;
    }
    FUZZ_CHECK(problems.empty());
    IniLine(p.pak);
    FUZZ_CHECK(StaysInside(p.pak));
    for (const ProjectSound* s : {&p.introSound, &p.pressSound}) {
        IniLine(s->path);
        FUZZ_CHECK(StaysInside(s->path) && StaysInside(s->source));
    }
    FUZZ_CHECK(!p.introFrames.empty());
    for (const std::string& f : p.introFrames)
        FUZZ_CHECK(StaysInside(f));
    for (const ProjectButton& b : p.buttons) {
        IniLine(b.program);
        Area(b.area);
        Area(b.area2);
        FUZZ_CHECK(!b.frames.empty());
        for (const std::string& f : b.frames)
            FUZZ_CHECK(StaysInside(f));
    }
    // What is written back reads again as the same project.
    fuzz::WriteScratchFile(path, reinterpret_cast<const uint8_t*>(ProjectFileText(p).data()),
                           ProjectFileText(p).size());
    Project again;
    FUZZ_CHECK(ReadProjectFile(path, &again, &problems));
    FUZZ_CHECK(again.pak == p.pak && again.buttons.size() == p.buttons.size());
    for (size_t k = 0; k < p.buttons.size(); ++k)
        FUZZ_CHECK(again.buttons[k].program == p.buttons[k].program);
    return 0;
}
