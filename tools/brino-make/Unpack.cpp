/*
 * Turns a data directory into a project directory: frames as PNGs, the two sounds, and brino.toml.
 * UnpackDataDir makes the project's directories, enters the data directory, reads the
 * configuration, and checks the archive's place and declared sizes before any frame is decoded;
 * then it copies the sounds, writes the frames and writes the project text last. The helpers
 * resolve the data's paths against the current directory, so they work only while it is the data
 * directory. Failures are added to pProblems, and two local guards restore the current directory
 * and remove partial output on return.
 */
#include "tools/brino-make/Unpack.h"

#include "image/Newdib.h"
#include "launcher/core/CollectMessages.h"
#include "launcher/core/FrameTable.h"
#include "launcher/core/LaunchConfig.h"
#include "launcher/core/MemoryBudget.h"
#include "pak/PakDirectory.h"
#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "platform/DosPath.h"
#include "platform/Exceptions.h"
#include "platform/PrintableText.h"
#include "tools/DibPicture.h"
#include "tools/PngFile.h"
#include "tools/brino-make/NewProject.h"
#include "tools/brino-make/ProjectFile.h"
#include "tools/brino-make/ProjectNames.h"

#include <cctype>
#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The file's extension, lower case ("" when none).
std::string Extension(const std::string& dosPath) {
    // A dot followed by a separator belongs to a directory: "SND.DIR\INTRO" has no extension,
    // "SND.DIR\INTRO.WAV" gives ".wav".
    const size_t dot = dosPath.rfind('.');
    if (dot == std::string::npos || dosPath.find_first_of("\\/", dot) != std::string::npos)
        return "";
    std::string ext = dosPath.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Takes one archive entry through the launcher's picture object to a PNG in `dir`. A failure adds
// one problem naming the entry and returns false, so the caller can go on to the next frame.
bool WriteFrame(const fs::path& dir, const std::string& name, WORD nEntry, const char* pakFile,
                std::vector<std::string>* pProblems) {
    const std::string entry = std::string(pakFile) + " entry " + std::to_string(nEntry);
    HGLOBAL hDib = LoadPakEntry(pakFile, nEntry);
    if (hDib == NULL) {
        pProblems->push_back(entry + " cannot be read");
        return false;
    }
    CNewDib dib;
    const BOOL made = dib.CreateFromPackedDIB(hDib, DIB_RGB_COLORS);
    // Freed before the result is tested, so a refused picture does not leak the block.
    GlobalFree(hDib);
    SourcePicture picture;
    std::string error;
    if (!made || !PictureFromDib(dib, &picture, &error)) {
        pProblems->push_back(entry + " is not a picture the launcher can show");
        return false;
    }
    const std::string path = (dir / name).string();
    const bool ok = picture.indexed ? WriteIndexedPngFile(path, picture.palettized, &error)
                                    : WriteRgbPngFile(path, picture.trueColor, &error);
    if (!ok)
        pProblems->push_back(entry + ": " + error);
    return ok;
}

// Whether the file `dosPath` names lies inside the data directory (the
// current directory) `home`, by its path and, links followed, by where it is.
bool InsideDataDir(const char* dosPath, const fs::path& home) {
    if (!StaysInside(dosPath))
        return false;
    std::error_code ec;
    // weakly_canonical follows links and accepts a path whose last parts do not exist, so a
    // missing file is left for the later read or copy to report.
    const fs::path real = fs::weakly_canonical(fs::absolute(ResolveDosPath(dosPath), ec), ec);
    if (ec)
        return false;
    // With `home` /data, /data/SND/A.WAV becomes SND/A.WAV and passes, while /etc/a becomes
    // ../etc/a and is refused. An empty result means no relative path exists.
    const fs::path rel = real.lexically_relative(home);
    return !rel.empty() && *rel.begin() != "..";
}

// Without copy options an existing target is an error, so nothing is overwritten.
bool CopySound(const char* dosPath, const fs::path& home, const fs::path& target,
               std::vector<std::string>* pProblems) {
    if (!InsideDataDir(dosPath, home)) {
        pProblems->push_back(std::string("sound file '") + PrintableText(dosPath) +
                             "' lies outside the data directory: not copied");
        return false;
    }
    std::error_code ec;
    fs::copy_file(ResolveDosPath(dosPath), target, ec);
    if (ec)
        pProblems->push_back(std::string("sound file '") + PrintableText(dosPath) +
                             "' cannot be copied: " + ec.message());
    return !ec;
}

// Pads to at least three digits, so intro_002.png sorts before intro_010.png. The buffer just
// holds the largest int: 1 + 10 + 4 characters and the terminator.
std::string FrameName(const std::string& stem, int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "_%03d.png", i);
    return stem + buf;
}

// The archive's method when every entry shares one.
std::string MethodOf(const char* pakFile, int nEntries) {
    // Both LZ variants count as "lz", so an archive mixing them does not become "smallest". An
    // archive that cannot be opened, has no entries or uses another method also gives "lz".
    CPakDirectory dir;
    std::string error;
    if (!dir.Open(pakFile, &error))
        return "lz";
    std::string method;
    for (int n = 0; n < nEntries; ++n) {
        const BYTE m = dir.ReadEntry(static_cast<DWORD>(n)).header.bMethod;
        const std::string name = m == kPakLzAlt ? "lz" : PakMethodName(m);
        if (!method.empty() && name != method)
            return "smallest";
        method = name;
    }
    return method == "stored" || method == "lz" || method == "deflate" ? method : "lz";
}

} // namespace

bool UnpackDataDir(const std::string& dataDir, const std::string& projectDirIn,
                   std::vector<std::string>* pProblems, uint64_t nMemoryBudget) {
    std::error_code ec;
    // Made absolute before the current directory changes below; a relative path would afterwards
    // point into the data directory.
    const fs::path projectDir = fs::absolute(projectDirIn, ec);
    // Asked before CreateProjectDirs makes the directory, so Undo knows whether to remove it as
    // well.
    const bool existed = fs::exists(projectDir, ec);
    if (!CreateProjectDirs(projectDir, projectDirIn, "unpack", pProblems))
        return false;
    // A failed unpack takes back what it wrote (the directory was missing or
    // empty), so that the next try finds it as before.
    bool ok = false;
    // Created only once CreateProjectDirs has succeeded, so a directory refused there is not
    // touched. It holds `ok` by reference and reads it on leaving; the final remove takes the
    // directory only when it is empty.
    struct Undo {
        const fs::path& dir;
        bool existed;
        const bool& ok;
        ~Undo() {
            if (ok)
                return;
            std::error_code ignored;
            for (const char* name : {"art", "sounds", "brino.toml"})
                fs::remove_all(dir / name, ignored);
            if (!existed)
                fs::remove(dir, ignored);
        }
    } undo{projectDir, existed, ok};
    const fs::path old = fs::current_path();
    fs::current_path(dataDir, ec);
    if (ec) {
        pProblems->push_back("cannot enter " + dataDir + ": " + ec.message());
        return false;
    }
    // Puts the caller's current directory back on every return, and also when an exception unwinds
    // through here.
    struct Back {
        fs::path dir;
        ~Back() {
            std::error_code ignored;
            fs::current_path(dir, ignored);
        }
    } back{old};
    const fs::path home = fs::current_path(ec);

    CLaunchConfig c;
    std::vector<std::string> messages, problems;
    CollectMessages sink(messages);
    try {
        // A message the launcher would show counts as a failure even when both calls succeed. The
        // limits are checked only on a configuration that was read.
        if (!ReadViewConfig(INI_FILE, c, sink, &problems) || !ConfigWithinLimits(c, &problems) ||
            !messages.empty()) {
            for (const std::string& p : problems)
                pProblems->push_back(dataDir + "/FILES/BRINO.INI: " + p);
            for (const std::string& m : messages)
                pProblems->push_back(dataDir + "/FILES/BRINO.INI: the launcher shows \"" + m +
                                     "\"");
            return false;
        }
    } catch (const CFileException&) {
        pProblems->push_back("cannot read " + dataDir + "/FILES/BRINO.INI");
        return false;
    }

    // Only files of the data directory are read; and nothing is decoded
    // that the launcher would not decode with its memory budget.
    const int nSlots = FrameSlotCount(c);
    if (!InsideDataDir(c.m_szPakFile, home)) {
        pProblems->push_back(std::string("pak file '") + PrintableText(c.m_szPakFile) +
                             "' lies outside the data directory: not read");
        return false;
    }
    // Works from the sizes the entries declare, so the budget is checked before WriteFrame decodes
    // anything.
    const DeclaredSizes declared = ReadDeclaredSizes(c.m_szPakFile, nSlots, true);
    if (!declared.unreadable.empty()) {
        pProblems->push_back(std::string(PrintableText(c.m_szPakFile)) + " entry " +
                             std::to_string(declared.unreadable.front()) + " cannot be read");
        return false;
    }
    const std::string over = OverBudgetText(
        declared.total, nMemoryBudget != 0 ? nMemoryBudget : DefaultPictureBudget(), nSlots);
    if (!over.empty()) {
        pProblems->push_back("the launcher would not load these frames: " + over);
        return false;
    }

    Project p;
    p.hasSize = true;
    p.cxPicture = c.m_cxPicture;
    p.cyPicture = c.m_cyPicture;
    p.pak = c.m_szPakFile;
    p.method = MethodOf(c.m_szPakFile, nSlots);
    p.introPeriod = c.m_nIntroPeriod;
    p.pressPeriod = c.m_nButtonPeriod;
    // The copy gets a fixed name with the original's extension, while the second value keeps the
    // path the configuration uses: SND\A.WAV is stored as sounds/intro.wav.
    p.introSound = {"sounds/intro" + Extension(c.m_szIntroSound), c.m_szIntroSound};
    p.pressSound = {"sounds/press" + Extension(c.m_szButtonSound), c.m_szButtonSound};
    bool written = CopySound(c.m_szIntroSound, home, projectDir / p.introSound.source, pProblems);
    // The copy stands before `&& written` so that it is tried even after the first failed, and
    // both problems are listed. The frame loops below do the same.
    written =
        CopySound(c.m_szButtonSound, home, projectDir / p.pressSound.source, pProblems) && written;
    if (!written)
        return false;
    // Runs on through all frames: the intro's first, then each button's in turn. With 10 intro
    // frames and 4 per button, the second button starts at entry 14.
    int entry = 0;
    for (int i = 0; i < c.m_nIntroFrames; ++i)
        written = WriteFrame(projectDir / "art", FrameName("intro", i), WORD(entry++),
                             c.m_szPakFile, pProblems) &&
                  written;
    p.introFrames = {"art/intro_*.png"};
    for (int k = 0; k < c.m_nButtons; ++k) {
        ProjectButton b;
        // Names and file stems count from 1, the configuration's array from 0: index 0 becomes
        // "Button 1" with button1_000.png.
        b.name = "Button " + std::to_string(k + 1);
        const std::string stem = "button" + std::to_string(k + 1);
        for (int j = 0; j < c.m_nButtonFrames; ++j)
            written = WriteFrame(projectDir / "art", FrameName(stem, j), WORD(entry++),
                                 c.m_szPakFile, pProblems) &&
                      written;
        b.frames = {"art/" + stem + "_*.png"};
        b.area = c.m_aButtons[k].rcArea1;
        b.area2 = c.m_aButtons[k].rcArea2;
        b.program = c.m_aButtons[k].szProgram;
        p.buttons.push_back(b);
    }
    if (!written)
        return false;
    // Must come after the buttons are filled in and while the data directory is still current,
    // since the names file is looked for there.
    if (!UnpackNames(&p, pProblems))
        return false;

    // The folder's name goes into a comment line: printable, one line.
    std::ofstream out(projectDir / "brino.toml", std::ios::binary);
    out << "# Unpacked from " << PrintableText(dataDir) << " by brino-make "
        << "unpack; build it with\n"
        << "#   brino-make build brino.toml DATADIR\n\n"
        << ProjectFileText(p);
    // Closed before the test, so that an error in flushing the last bytes is noticed too.
    out.close();
    if (!out) {
        pProblems->push_back("cannot write " + (projectDir / "brino.toml").string());
        return false;
    }
    // Set only when everything is written; from here Undo leaves the project in place.
    ok = true;
    return true;
}
