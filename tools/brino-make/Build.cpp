#include "tools/brino-make/Build.h"

#include "launcher/core/IniLayout.h"
#include "launcher/core/LaunchConfig.h"
#include "launcher/core/MemoryBudget.h"
#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "tools/DibPicture.h"
#include "tools/PngFile.h"
#include "tools/brino-make/DataDirWriter.h"
#include "tools/brino-make/FrameHeader.h"
#include "tools/brino-make/FrameList.h"
#include "tools/brino-make/FrameWorkers.h"
#include "tools/brino-make/Progress.h"
#include "tools/brino-make/ProjectFile.h"
#include "tools/brino-make/ProjectNames.h"
#include "tools/brino-make/Quantizer.h"
#include "tools/brino-make/SoundSource.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

struct FrameWork {
    const FrameFile* file = nullptr;
    int width = 0, height = 0, colors = 0;
    std::vector<BYTE> packed;
    DWORD unpackedSize = 0;
    BYTE method = kPakLz;
    bool bTransparent = false; // some pixel was blended over black
    std::string error;
};

// Whether any pixel is less than opaque.
bool HasTransparency(const RgbaPicture& p) {
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        if (p.rgba[i] != 255)
            return true;
    return false;
}

enum class PictureKind { kPng, kBmp, kOther };

// By the file's first bytes, not its name.
PictureKind KindOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, sizeof sig);
    if (std::memcmp(sig, "\x89PNG\r\n\x1a\n", 8) == 0)
        return PictureKind::kPng;
    return sig[0] == 'B' && sig[1] == 'M' ? PictureKind::kBmp : PictureKind::kOther;
}

// Packs one BMP image by the project's method; "smallest" keeps the
// smallest of the three encodings of this entry.
bool PackFrame(const std::vector<BYTE>& bmp, const std::string& method, FrameWork* w) {
    std::vector<BYTE> methods;
    if (method == "smallest")
        methods = {kPakStored, kPakLz, kPakDeflate};
    else {
        BYTE m = kPakLz;
        PakMethodFromName(method, &m);
        methods = {m};
    }
    for (BYTE m : methods) {
        std::vector<BYTE> packed;
        if (!PakEncode(m, bmp.data(), bmp.size(), &packed, &w->error))
            return false;
        if (w->packed.empty() || packed.size() < w->packed.size()) {
            w->packed.swap(packed);
            w->method = m;
        }
    }
    w->unpackedSize = static_cast<DWORD>(bmp.size());
    return true;
}

void ProcessFrame(FrameWork* w, const std::string& method, bool dither, BuildProgress& progress) {
    SourcePicture source;
    const std::string path = w->file->host.string();
    const PictureKind kind = KindOf(w->file->host);
    if (kind == PictureKind::kOther) {
        w->error = "neither a PNG nor a BMP picture";
        return;
    }
    if (!(kind == PictureKind::kPng ? ReadPngFile(path, &source, &w->error)
                                    : ReadBmpFile(path, &source, &w->error)))
        return;
    progress.Done(BuildProgress::kRead);
    IndexedPicture picture;
    if (source.indexed) {
        picture = std::move(source.palettized);
    } else {
        w->bTransparent = HasTransparency(source.trueColor);
        if (!QuantizePicture(source.trueColor, dither, &picture, &w->error))
            return;
    }
    progress.Done(BuildProgress::kReduced);
    w->width = picture.width;
    w->height = picture.height;
    w->colors = static_cast<int>(picture.palette.size());
    if (PackFrame(BmpFileImage(picture), method, w))
        progress.Done(BuildProgress::kPacked);
}

std::string AreaText(const RECT& r) {
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "]";
}

// An area must lie on the picture; [-1, -1, -1, -1] is the second area that
// no click hits. The launcher's hit test counts both edges in, but authors
// who count the right and bottom edges out write the picture's width and
// height there, so those are accepted too: nothing of such an area is off the
// picture but a line no click can reach.
bool AreaOnPicture(const RECT& r, int cx, int cy, bool bNoneAllowed) {
    if (bNoneAllowed && r.left == -1 && r.top == -1 && r.right == -1 && r.bottom == -1)
        return true;
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.left < cx &&
           r.top < cy && r.right <= cx && r.bottom <= cy;
}

bool ReadSource(const Project& project, const ProjectSound& sound, std::vector<BYTE>* pBytes,
                std::vector<std::string>* pProblems) {
    std::ifstream in(project.dir / sound.source, std::ios::binary);
    if (!in) {
        pProblems->push_back(project.file + ": sound source '" + sound.source +
                             "' cannot be opened");
        return false;
    }
    pBytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return CheckSoundSource(project.file, sound, *pBytes, pProblems);
}

// Whether two data-directory paths name one file (case and separators aside,
// as the launcher's path resolution treats them).
bool ResolveSame(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] == '/' ? '\\' : a[i], y = b[i] == '/' ? '\\' : b[i];
        if (std::tolower(static_cast<unsigned char>(x)) !=
            std::tolower(static_cast<unsigned char>(y)))
            return false;
    }
    return true;
}

// "FILE:LINE: button N (\"NAME\")", N counted from 1; the line of the
// button's header unless `line` names another.
std::string ButtonName(const Project& project, size_t k, int line = 0) {
    const ProjectButton& b = project.buttons[k];
    if (line <= 0)
        line = b.line;
    std::string s = project.file + (line > 0 ? ":" + std::to_string(line) : "") + ": button " +
                    std::to_string(k + 1);
    return b.name.empty() ? s : s + " (\"" + b.name + "\")";
}

// An area that may be a mistake although the launcher takes it: the single
// pixel at the origin ([0, 0, 0, 0], often meant as "no area"), or an area
// wholly in the strip the window's sunken edge hides. Empty when neither.
std::string AreaWarning(const RECT& r, int cx, int cy) {
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0)
        return "is the single pixel at the top-left corner, a hidden button; "
               "[-1, -1, -1, -1] is no area";
    if (r.left >= 0 && r.top >= 0 && (r.left >= cx - kHiddenStrip || r.top >= cy - kHiddenStrip))
        return "lies wholly in the last " + std::to_string(kHiddenStrip) +
               " columns or rows of the picture, which the launcher's window hides under its "
               "edge";
    return std::string();
}

std::string SizeText(long cx, long cy) {
    return std::to_string(cx) + "x" + std::to_string(cy);
}

// The frames' sizes as their headers declare them: all alike (the project's
// size, else the first frame's), each within what one archive entry holds.
// Files whose header says nothing are left to the decoder's message.
bool CheckFrameHeaders(const Project& project, const std::vector<FrameFile>& files,
                       std::vector<std::string>* pProblems) {
    long cx = project.hasSize ? project.cxPicture : -1;
    long cy = project.hasSize ? project.cyPicture : -1;
    std::string sizeFrom = project.file + " [launcher] size";
    const size_t before = pProblems->size();
    for (const FrameFile& f : files) {
        long w = 0, h = 0;
        if (!ReadFrameSize(f.host.string(), &w, &h))
            continue;
        if (PackedFrameBytes(w, h) > kPakMaxUnpackedSize) {
            pProblems->push_back(
                f.name + ": " + SizeText(w, h) + " is too large for one archive entry (" +
                std::to_string(kPakMaxUnpackedSize >> 20) + " MiB as a 256-colour picture)");
        } else if (cx < 0) {
            cx = w;
            cy = h;
            sizeFrom = "the first frame, " + f.name;
        } else if (w != cx || h != cy) {
            pProblems->push_back(f.name + ": " + SizeText(w, h) + ", but the frames are " +
                                 SizeText(cx, cy) + " (" + sizeFrom + ")");
        }
    }
    return pProblems->size() == before;
}

} // namespace

void AddDeclaredSizes(const std::vector<unsigned long>& sizes, BuildResult* pResult) {
    // What the launcher adds up before decoding: each entry's declared size.
    for (unsigned long size : sizes)
        pResult->decodedBytes += size;
    pResult->nFrames += static_cast<int>(sizes.size());
    const std::string overBudget =
        OverBudgetText(pResult->decodedBytes, kDefaultPictureBudget, pResult->nFrames);
    if (!overBudget.empty())
        pResult->warnings.push_back(
            "with the default memory budget the launcher would refuse this data: " + overBudget);
}

bool BuildDataDir(const std::string& projectFile, const std::string& outDir,
                  const BuildOptions& options, BuildResult* r) {
    const auto start = std::chrono::steady_clock::now();
    Project project;
    if (!ReadProjectFile(projectFile, &project, &r->problems))
        return false;
    r->startTitle = project.startTitle;
    r->startLabel = project.startLabel;
    // The data directory is replaced as a whole: it must not hold the project.
    // The output is resolved once, for this check and the writer alike.
    std::error_code ec;
    const fs::path outPath = ResolveOutputDir(outDir);
    const fs::path home =
        fs::weakly_canonical(fs::absolute(project.dir.empty() ? "." : project.dir, ec), ec);
    const std::string outText = outPath.string(), homeText = home.string();
    if (homeText.compare(0, outText.size(), outText) == 0 &&
        (homeText.size() == outText.size() || homeText[outText.size()] == '/' ||
         homeText[outText.size()] == '\\' || outText == outPath.root_path().string())) {
        r->problems.push_back(outDir + " holds the project " + projectFile +
                              "; the data directory is replaced as a whole: choose one of its own");
        return false;
    }

    // The frame lists, and the counts against the launcher's own limits.
    std::vector<FrameFile> files;
    ExpandFrames(project.dir, project.file, "[intro]", project.introFrames, &files, &r->problems);
    const int nIntro = static_cast<int>(files.size());
    std::vector<int> counts;
    for (size_t k = 0; k < project.buttons.size(); ++k) {
        const size_t before = files.size();
        ExpandFrames(project.dir, project.file, "button " + std::to_string(k + 1),
                     project.buttons[k].frames, &files, &r->problems);
        counts.push_back(static_cast<int>(files.size() - before));
    }
    if (!r->problems.empty())
        return false;
    for (size_t k = 1; k < counts.size(); ++k)
        if (counts[k] != counts[0])
            r->problems.push_back(ButtonName(project, k) + " has " + std::to_string(counts[k]) +
                                  " frames, button 1 has " + std::to_string(counts[0]) +
                                  ": every button needs the same number");
    if (!r->problems.empty())
        return false;

    CLaunchConfig config;
    std::strncpy(config.m_szIntroSound, project.introSound.path.c_str(),
                 sizeof config.m_szIntroSound - 1);
    std::strncpy(config.m_szButtonSound, project.pressSound.path.c_str(),
                 sizeof config.m_szButtonSound - 1);
    std::strncpy(config.m_szPakFile, project.pak.c_str(), sizeof config.m_szPakFile - 1);
    config.m_nButtons = static_cast<int>(project.buttons.size());
    config.m_nIntroFrames = nIntro;
    config.m_nIntroPeriod = project.introPeriod;
    config.m_nButtonFrames = counts.empty() ? 0 : counts[0];
    config.m_nButtonPeriod = project.pressPeriod;
    // The size is known once the first frame is read; until then only the
    // counts are checked.
    config.m_cxPicture = project.hasSize ? project.cxPicture : 1;
    config.m_cyPicture = project.hasSize ? project.cyPicture : 1;
    std::vector<std::string> limits;
    if (!ConfigWithinLimits(config, &limits)) {
        for (const std::string& l : limits)
            r->problems.push_back(project.file + ": FILES\\BRINO.INI would break a limit: " + l);
        return false;
    }

    // Every frame's size from its header, against the launcher's size and
    // the archive's entry limit, before any picture is decoded.
    if (!CheckFrameHeaders(project, files, &r->problems))
        return false;

    // Read, reduce and pack, on as many threads as there are cores (two at most
    // pays: the rest waits on memory).
    std::vector<FrameWork> work(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        work[i].file = &files[i];
    {
        BuildProgress progress(static_cast<int>(files.size()), options.bProgress);
        std::atomic<size_t> next{0};
        auto worker = [&]() {
            for (size_t i; (i = next++) < work.size();)
                ProcessFrame(&work[i], project.method, project.dither, progress);
        };
        RunOnWorkers(2, worker);
    }
    const auto packed = std::chrono::steady_clock::now();
    r->secondsReading = std::chrono::duration<double>(packed - start).count();

    for (const FrameWork& w : work) {
        if (!w.error.empty())
            r->problems.push_back(w.file->name + ": " + w.error);
        else if (w.bTransparent) // once for the frame, however many pixels
            r->warnings.push_back(w.file->name +
                                  ": transparent pixels flattened onto black (the launcher "
                                  "shows no transparency)");
    }
    if (!r->problems.empty())
        return false;
    const int cx = project.hasSize ? project.cxPicture : work[0].width;
    const int cy = project.hasSize ? project.cyPicture : work[0].height;
    const std::string sizeFrom = project.hasSize ? project.file + " [launcher] size"
                                                 : "the first frame, " + work[0].file->name;
    for (const FrameWork& w : work)
        if (w.width != cx || w.height != cy)
            r->problems.push_back(w.file->name + ": " + std::to_string(w.width) + "x" +
                                  std::to_string(w.height) + ", but the frames are " +
                                  std::to_string(cx) + "x" + std::to_string(cy) + " (" + sizeFrom +
                                  ")");
    for (size_t k = 0; k < project.buttons.size(); ++k) {
        const ProjectButton& b = project.buttons[k];
        // Each area at its own line; an area2 the author did not write is
        // the area again and says nothing of its own.
        if (!AreaOnPicture(b.area, cx, cy, false))
            r->problems.push_back(ButtonName(project, k, b.areaLine) + ": area " +
                                  AreaText(b.area) + " is not on the " + std::to_string(cx) + "x" +
                                  std::to_string(cy) + " picture");
        else if (std::string w = AreaWarning(b.area, cx, cy); !w.empty())
            r->warnings.push_back(ButtonName(project, k, b.areaLine) + ": area " +
                                  AreaText(b.area) + " " + w);
        if (!b.bArea2Given)
            continue;
        if (!AreaOnPicture(b.area2, cx, cy, true))
            r->problems.push_back(ButtonName(project, k, b.area2Line) + ": area2 " +
                                  AreaText(b.area2) + " is not on the " + std::to_string(cx) + "x" +
                                  std::to_string(cy) + " picture (or [-1, -1, -1, -1] for none)");
        else if (std::string w = AreaWarning(b.area2, cx, cy); !w.empty())
            r->warnings.push_back(ButtonName(project, k, b.area2Line) + ": area2 " +
                                  AreaText(b.area2) + " " + w);
    }
    config.m_cxPicture = cx;
    config.m_cyPicture = cy;
    limits.clear();
    if (!ConfigWithinLimits(config, &limits))
        for (const std::string& l : limits)
            r->problems.push_back(project.file + ": FILES\\BRINO.INI would break a limit: " + l);
    if (!r->problems.empty())
        return false;

    CPakWriter pak;
    std::vector<unsigned long> declaredSizes;
    for (const FrameWork& w : work) {
        std::string error;
        if (!pak.AddPackedEntry(w.packed, w.unpackedSize, w.method, &error)) {
            r->problems.push_back(project.pak + ": " + error);
            return false;
        }
        declaredSizes.push_back(w.unpackedSize);
    }
    AddDeclaredSizes(declaredSizes, r);

    IniValues ini;
    ini.introSound = project.introSound.path;
    ini.buttonSound = project.pressSound.path;
    ini.nIntroFrames = config.m_nIntroFrames;
    ini.nIntroPeriod = config.m_nIntroPeriod;
    ini.nButtonFrames = config.m_nButtonFrames;
    ini.nButtonPeriod = config.m_nButtonPeriod;
    ini.pakFile = project.pak;
    ini.cxPicture = cx;
    ini.cyPicture = cy;
    for (const ProjectButton& b : project.buttons)
        ini.buttons.push_back(IniButtonValues{b.area, b.area2, b.program});
    const std::string iniText = WriteIniText(ini);

    std::vector<DataDirFile> out(4);
    out[0].dosPath = INI_FILE;
    out[0].bytes.assign(iniText.begin(), iniText.end());
    out[1].dosPath = project.pak;
    out[1].pak = &pak;
    out[2].dosPath = project.introSound.path;
    out[3].dosPath = project.pressSound.path;
    if (!ReadSource(project, project.introSound, &out[2].bytes, &r->problems) ||
        !ReadSource(project, project.pressSound, &out[3].bytes, &r->problems))
        return false;
    // The names file, when the project names something (ProjectNames.h).
    AddNamesFile(project, outPath, &out, &r->warnings);
    // Two names for one file would overwrite each other.
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = i + 1; j < out.size(); ++j)
            if (ResolveSame(out[i].dosPath, out[j].dosPath) &&
                !(i >= 2 && j >= 2 && out[i].bytes == out[j].bytes))
                r->problems.push_back(project.file + ": '" + out[j].dosPath + "' is also where '" +
                                      out[i].dosPath + "' goes");
    if (!r->problems.empty())
        return false;
    const bool ok = WriteDataDir(outPath, out, &r->problems, &r->warnings);
    r->secondsWriting =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - packed).count();
    return ok;
}
