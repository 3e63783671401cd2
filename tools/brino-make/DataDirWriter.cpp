#include "tools/brino-make/DataDirWriter.h"

#include "launcher/core/IniLayout.h"
#include "launcher/core/StartPlan.h"
#include "platform/DirectoryPlace.h"
#include "platform/DosPath.h"
#include "platform/Exceptions.h"
#include "platform/ProcessLife.h"
#include "platform/ScratchFile.h"
#include "tools/brino-check/DataCheck.h"
#include "tools/brino-make/ProjectFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Inside every work directory; its text names the directory it is in.
const char* const kMarker = ".brino-make-work";
const char* const kMarkerHead = "brino-make work directory ";

std::function<void(WriterStep)> g_stepHook;
unsigned long g_nBuilds = 0; // builds of this process, for unique work names

void Step(WriterStep step) {
    // A copy: the hook may replace itself.
    const std::function<void(WriterStep)> hook = g_stepHook;
    if (hook)
        hook(step);
}

// Runs the rest of a scope in another current directory.
class InDirectory {
public:
    explicit InDirectory(const fs::path& dir) : m_old(fs::current_path()) { fs::current_path(dir); }
    ~InDirectory() {
        std::error_code ec;
        fs::current_path(m_old, ec);
    }

private:
    fs::path m_old;
};

// The text of a marker file, when `file` is a small regular file (a link is
// never one).
bool ReadMarker(const fs::path& file, std::string* pText) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec)) || fs::file_size(file, ec) > 512 || ec)
        return false;
    std::ifstream in(file, std::ios::binary);
    pText->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return pText->compare(0, std::strlen(kMarkerHead), kMarkerHead) == 0;
}

bool IsAnyMarker(const fs::path& file) {
    std::string text;
    return ReadMarker(file, &text);
}

bool IsMarkedAs(const fs::path& dir) {
    std::string text;
    return ReadMarker(dir / kMarker, &text) && text == kMarkerHead + dir.filename().string() + "\n";
}

// Puts into `dir` the marker naming `name`, over a stale marker of ours.
bool WriteMarker(const fs::path& dir, const std::string& name, std::string* pError) {
    std::error_code ec;
    if (IsAnyMarker(dir / kMarker))
        fs::remove(dir / kMarker, ec);
    const std::string text = kMarkerHead + name + "\n";
    int err = 0;
    if (WriteNewFile((dir / kMarker).string(), text.data(), text.size(), &err))
        return true;
    *pError = "cannot write " + (dir / kMarker).string() + ": " + std::strerror(err);
    return false;
}

void RemoveMarker(const fs::path& dir) {
    std::error_code ec;
    if (IsAnyMarker(dir / kMarker))
        fs::remove(dir / kMarker, ec);
}

struct CarriedDir {
    fs::path from, to;
};

// What a carried file was when it was carried (its size and time of last
// change), by its relative path: which side of a merge the author changed.
struct FileState {
    uintmax_t size;
    fs::file_time_type time;
    bool operator==(const FileState& o) const { return size == o.size && time == o.time; }
};
using CarriedFiles = std::map<std::string, FileState>;

bool StateOf(const fs::path& file, FileState* pState) {
    std::error_code ec;
    pState->size = fs::file_size(file, ec);
    if (!ec)
        pState->time = fs::last_write_time(file, ec);
    return !ec;
}

// Links everything in `from` into `to`: folders made anew (their modes are
// given later, once the build has written into them), links as links,
// other files as hard links or copies.
bool CarryOver(const fs::path& from, const fs::path& to, const fs::path& rel,
               std::vector<CarriedDir>* pDirs, CarriedFiles* pFiles, std::string* pError) {
    const bool top = rel.empty();
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path src = it->path();
        const fs::path dst = to / src.filename();
        if (top && src.filename() == kMarker && IsAnyMarker(src))
            continue;
        const fs::file_status st = fs::symlink_status(src, ec);
        if (ec) {
        } else if (fs::is_symlink(st)) {
            fs::copy_symlink(src, dst, ec);
        } else if (fs::is_directory(st)) {
            if (fs::create_directory(dst, ec) || !ec) {
                pDirs->push_back({src, dst});
                if (!CarryOver(src, dst, rel / src.filename(), pDirs, pFiles, pError))
                    return false;
            }
        } else {
            FileState state;
            if (fs::is_regular_file(st) && StateOf(src, &state))
                (*pFiles)[(rel / src.filename()).generic_string()] = state;
            fs::create_hard_link(src, dst, ec);
            if (ec && fs::is_regular_file(st)) {
                ec.clear();
                fs::copy_file(src, dst, ec);
            }
        }
        if (ec) {
            *pError = "cannot carry " + src.string() + " over: " + ec.message();
            return false;
        }
    }
    if (ec) {
        *pError = "cannot read " + from.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// The carried folders get their originals' owner, mode and special bits,
// the deepest first; the owner first, since a change of owner clears the
// set-id bits.
void GiveModes(const std::vector<CarriedDir>& dirs) {
    for (auto it = dirs.rbegin(); it != dirs.rend(); ++it) {
        std::error_code ec;
        CopyOwner(it->from.string(), it->to.string());
        const fs::perms p = fs::symlink_status(it->from, ec).permissions();
        if (!ec)
            fs::permissions(it->to, p, ec);
    }
}

// A data-directory path as a relative host path, for comparing with what a
// directory holds: both separators, case aside.
std::string Folded(const std::string& path) {
    std::string s = fs::path(path).lexically_normal().generic_string();
    for (char& c : s)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool WriteFiles(const std::vector<DataDirFile>& files, std::string* pError) {
    for (const DataDirFile& f : files) {
        const fs::path host = ResolveDosPath(f.dosPath.c_str());
        std::error_code ec;
        // A folder on the way that is a link (carried over from the old
        // directory) would take the file out of the data directory.
        fs::path on;
        for (const fs::path& part : host.parent_path()) {
            on /= part;
            if (fs::is_symlink(fs::symlink_status(on, ec))) {
                *pError = "'" + f.dosPath + "' would be written through " + on.generic_string() +
                          ", a symbolic link in the data directory: make it a folder";
                return false;
            }
        }
        if (host.has_parent_path())
            fs::create_directories(host.parent_path(), ec);
        const fs::file_status st = fs::symlink_status(host, ec);
        if (fs::is_directory(st)) {
            *pError = "'" + f.dosPath + "' is a folder in the data directory";
            return false;
        }
        // A carried-over file or link in its place: the entry goes, never
        // what it points to.
        if (fs::exists(st) || fs::is_symlink(st))
            fs::remove(host, ec);
        const bool ok = f.pak != nullptr ? f.pak->WriteFile(f.dosPath.c_str(), pError)
                                         : PakWriteWholeFile(f.dosPath.c_str(), f.bytes.data(),
                                                             f.bytes.size(), pError);
        if (!ok)
            return false;
    }
    return true;
}

bool SameContent(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec)
        return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

// Moves what `from` holds under `rel` into `into`, the build's own files
// (`written`, folded) aside. A name that `into` lacks moves over; one that
// `into` holds alike (the same file, the same link) goes from `from`. A file
// that differs: when `carried` says which side still is what was carried,
// the other (the author's change) is kept; else it stays in `from`, named in
// *pKept. Emptied folders of `from` go.
void Merge(const fs::path& from, const fs::path& into, const fs::path& rel,
           const std::set<std::string>& written, const CarriedFiles* carried,
           std::vector<std::string>* pKept) {
    std::error_code ec;
    std::vector<fs::path> names;
    for (fs::directory_iterator it(from / rel, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename());
    if (ec)
        pKept->push_back((from / rel).string());
    for (const fs::path& name : names) {
        const fs::path r = rel / name;
        const fs::path src = from / r, dst = into / r;
        if (rel.empty() && name == kMarker && IsAnyMarker(src))
            continue;
        const fs::file_status st = fs::symlink_status(src, ec);
        const fs::file_status dt = fs::symlink_status(dst, ec);
        const bool dstThere = fs::exists(dt) || fs::is_symlink(dt);
        ec.clear();
        if (fs::is_directory(st)) {
            if (!dstThere)
                fs::rename(src, dst, ec);
            else if (fs::is_directory(dt))
                Merge(from, into, r, written, carried, pKept);
            else
                pKept->push_back(src.string());
        } else if (written.count(Folded(r.string())) != 0) {
            fs::remove(src, ec); // the build's previous output
        } else if (!dstThere) {
            fs::rename(src, dst, ec);
        } else if (fs::is_symlink(st) && fs::is_symlink(dt) &&
                   fs::read_symlink(src, ec) == fs::read_symlink(dst, ec)) {
            fs::remove(src, ec);
        } else if (fs::is_regular_file(st) && fs::is_regular_file(dt) && SameContent(src, dst)) {
            fs::remove(src, ec);
        } else {
            // Which side the author changed since the carry.
            const auto was = carried != nullptr ? carried->find(r.generic_string())
                                                : CarriedFiles::const_iterator();
            FileState now;
            if (carried != nullptr && was != carried->end() && fs::is_regular_file(st) &&
                fs::is_regular_file(dt)) {
                if (StateOf(dst, &now) && now == was->second)
                    fs::rename(src, dst, ec); // changed in `from` only
                else if (StateOf(src, &now) && now == was->second)
                    fs::remove(src, ec); // changed in `into` only
                else
                    pKept->push_back(src.string());
            } else {
                pKept->push_back(src.string());
            }
        }
        if (ec)
            pKept->push_back(src.string());
    }
    if (!rel.empty())
        fs::remove(from / rel, ec); // only when it is empty
}

// Removes the marker and `dir` when the merge left nothing; else says what
// it kept.
void RemoveWhenEmpty(const fs::path& dir, const std::vector<std::string>& kept,
                     const fs::path& target, std::vector<std::string>* pWarnings) {
    std::error_code ec;
    if (kept.empty()) {
        RemoveMarker(dir);
        if (fs::remove(dir, ec))
            return;
    }
    std::string text = dir.string() + " is kept: it holds files that " + target.string() +
                       " holds in another state";
    for (size_t i = 0; i < kept.size() && i < 5; ++i)
        text += (i ? ", " : " (") + kept[i];
    pWarnings->push_back(text +
                         (kept.empty()      ? ""
                          : kept.size() > 5 ? ", ...)"
                                            : ")") +
                         "; look through it, then remove it");
}

// The process id and whether it is a swapped-out directory, when `file` is
// a work directory ".NAME.brino-make-PID-N" or ".NAME.brino-make-PID-N-old"
// of output NAME; 0 otherwise.
unsigned long WorkDirProcess(const std::string& file, const std::string& name, bool* pOld) {
    const std::string prefix = "." + name + ".brino-make-";
    if (file.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::string rest = file.substr(prefix.size());
    *pOld = rest.size() > 4 && rest.compare(rest.size() - 4, 4, "-old") == 0;
    if (*pOld)
        rest.resize(rest.size() - 4);
    const size_t dash = rest.find('-');
    if (dash == std::string::npos || dash + 1 == rest.size() ||
        rest.find_first_not_of("0123456789", dash + 1) != std::string::npos)
        return 0;
    rest.resize(dash);
    if (rest.empty() || rest.size() > 10 || rest[0] == '0')
        return 0;
    uint64_t pid = 0;
    for (char c : rest) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
        pid = pid * 10 + static_cast<unsigned>(c - '0');
    }
    return pid <= 0xFFFFFFFFu ? static_cast<unsigned long>(pid) : 0;
}

// Deals with the work directories that stopped builds of `target` left
// beside it (see the header): only those marked as such whose process has
// ended.
void DealWithLeftovers(const fs::path& target, const std::set<std::string>& written,
                       std::vector<std::string>* pWarnings) {
    const fs::path parent = target.parent_path();
    const std::string name = target.filename().string();
    std::error_code ec;
    std::vector<fs::path> olds, freshes;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        bool old = false;
        const unsigned long pid = WorkDirProcess(it->path().filename().string(), name, &old);
        std::error_code ignored;
        if (pid != 0 && fs::is_directory(fs::symlink_status(it->path(), ignored)) &&
            IsMarkedAs(it->path()) && ProcessHasEnded(pid))
            (old ? olds : freshes).push_back(it->path());
    }
    for (const fs::path& old : olds) {
        const fs::file_status st = fs::symlink_status(target, ec);
        if (!fs::exists(st) && !fs::is_symlink(st)) {
            // Stopped between the two renames: the previous data goes back.
            fs::rename(old, target, ec);
            if (!ec) {
                RemoveMarker(target);
                continue;
            }
        }
        std::vector<std::string> kept;
        if (fs::is_directory(st))
            Merge(old, target, fs::path(), written, nullptr, &kept);
        else
            kept.push_back(target.string() + " cannot take it back");
        RemoveWhenEmpty(old, kept, target, pWarnings);
    }
    // A fresh one holds the stopped build's files and links to the output's:
    // it goes once the output is there.
    if (fs::is_directory(fs::symlink_status(target, ec)))
        for (const fs::path& fresh : freshes)
            fs::remove_all(fresh, ec);
}

// The button (0-based) a problem of brino-check's is about when it is one of
// its program, or -1.
int ProgramProblemButton(const std::string& problem, int nButtons) {
    for (int k = 0; k < nButtons; ++k)
        if (problem.rfind(IniLineLabel(IniButtonLine(k, ButtonLine::kProgram)) + "button " +
                              std::to_string(k + 1) + ":",
                          0) == 0)
            return k;
    return -1;
}

} // namespace

void SetWriterStepHook(std::function<void(WriterStep)> hook) {
    g_stepHook = std::move(hook);
}

fs::path ResolveOutputDir(const std::string& outDir) {
    std::error_code ec;
    fs::path out = fs::absolute(outDir, ec).lexically_normal();
    if (!out.has_filename() && out.has_parent_path() && out != out.root_path())
        out = out.parent_path(); // given with a trailing separator
    const fs::path real = fs::canonical(out, ec);
    if (!ec)
        return real;
    const fs::path weak = fs::weakly_canonical(out, ec);
    return ec ? out : weak;
}

bool WriteDataDir(const fs::path& target, const std::vector<DataDirFile>& files,
                  std::vector<std::string>* pProblems, std::vector<std::string>* pWarnings) {
    std::error_code ec;
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        pProblems->push_back(target.string() +
                             " is a file system's root: the data directory is replaced as a "
                             "whole, so build into a folder on it");
        return false;
    }
    const fs::path parent = target.parent_path();
    std::set<std::string> written;
    for (const DataDirFile& f : files)
        written.insert(Folded(f.dosPath));

    fs::file_status st = fs::symlink_status(target, ec);
    if (fs::exists(st) && !fs::is_directory(st)) {
        pProblems->push_back(target.string() + " exists and is not a directory");
        return false;
    }
    if (fs::is_directory(st) && IsMountPoint(target.string())) {
        pProblems->push_back(target.string() +
                             " is a mount point: the data directory is replaced as a whole, "
                             "which cannot be done to a mount point; build into a folder on it");
        return false;
    }
    DealWithLeftovers(target, written, pWarnings);
    st = fs::symlink_status(target, ec);
    const bool exists = fs::is_directory(st);
    // Names no other work directory has: a stopped process of the same id
    // (ids come round again) may have left some.
    std::string freshName, oldName;
    fs::path fresh, old;
    for (int tries = 0;; ++tries) {
        freshName = "." + name + ".brino-make-" + std::to_string(CurrentProcessId()) + "-" +
                    std::to_string(++g_nBuilds);
        oldName = freshName + "-old";
        fresh = parent / freshName;
        old = parent / oldName;
        const fs::file_status o = fs::symlink_status(old, ec);
        if (!fs::exists(o) && !fs::is_symlink(o) && fs::create_directory(fresh, ec))
            break;
        if (ec || tries == 100) {
            pProblems->push_back("cannot create " + fresh.string() + ": " +
                                 (ec ? ec.message() : "it exists"));
            return false;
        }
    }
    // Private while it is built; the old directory's mode (or the one a new
    // folder gets here) at the end.
    const fs::perms newPerms = fs::status(fresh, ec).permissions();
    fs::permissions(fresh, fs::perms::owner_all, ec);
    auto fail = [&](const std::string& text) {
        if (!text.empty())
            pProblems->push_back(text);
        std::error_code ignored;
        fs::remove_all(fresh, ignored);
        return false;
    };
    std::string error;
    if (!WriteMarker(fresh, freshName, &error))
        return fail(error);
    Step(WriterStep::kWorkDirMade);

    std::vector<CarriedDir> dirs;
    CarriedFiles carried;
    if (exists && !CarryOver(target, fresh, fs::path(), &dirs, &carried, &error))
        return fail(error);
    Step(WriterStep::kCarriedOver);
    DataCheckReport report;
    try {
        InDirectory in(fresh);
        if (!WriteFiles(files, &error))
            return fail(error);
        Step(WriterStep::kWritten);
        CheckCurrentDataDir(report);
    } catch (const CFileException&) {
        return fail("the configuration file just written cannot be read back");
    } catch (const fs::filesystem_error& e) {
        return fail(e.what());
    }
    bool failed = false;
    for (const std::string& m : report.messages) {
        pProblems->push_back("the launcher would show \"" + m + "\"");
        failed = true;
    }
    for (const std::string& p : report.problems) {
        const int k = ProgramProblemButton(p, report.nButtonsRead);
        if (k >= 0) {
            // The advice to put it into the data fits only a program that
            // belongs there: not a link, nor a path outside the data.
            const char* program = report.config.m_aButtons[k].szProgram;
            if (IsLink(program))
                pWarnings->push_back(p);
            else if (!StaysInside(program))
                pWarnings->push_back(p + " (a path outside the data directory: it must exist "
                                         "on the machine that runs the launcher)");
            else
                pWarnings->push_back(p + " (programs are not copied: put it into " +
                                     target.string() + ")");
        } else {
            pProblems->push_back("the data would be refused: " + p);
            failed = true;
        }
    }
    if (failed)
        return fail("");
    Step(WriterStep::kChecked);

    GiveModes(dirs);
    if (exists) {
        CopyOwner(target.string(), fresh.string());
        fs::permissions(fresh, fs::symlink_status(target, ec).permissions(), ec);
        if (!WriteMarker(target, oldName, &error))
            return fail(error);
        Step(WriterStep::kOldMarked);
        fs::rename(target, old, ec);
        if (ec) {
            RemoveMarker(target);
            return fail("cannot replace " + target.string() + ": " + ec.message());
        }
        Step(WriterStep::kSwappedOut);
    } else {
        fs::permissions(fresh, newPerms, ec);
    }
    fs::rename(fresh, target, ec);
    if (ec) {
        const std::string why = ec.message();
        if (exists) {
            // Another build's output came in between: the old directory goes
            // back, or, where that build's took its place, into it.
            std::error_code back;
            fs::rename(old, target, back);
            if (!back) {
                RemoveMarker(target);
            } else {
                // Nothing of it is dropped as the build's: that output was
                // made elsewhere.
                std::vector<std::string> kept;
                CopyOwner(old.string(), target.string());
                fs::permissions(target, fs::symlink_status(old, back).permissions(), back);
                Merge(old, target, fs::path(), std::set<std::string>(), nullptr, &kept);
                RemoveWhenEmpty(old, kept, target, pWarnings);
            }
        }
        return fail("cannot replace " + target.string() + ": " + why);
    }
    Step(WriterStep::kSwappedIn);
    RemoveMarker(target);
    if (exists) {
        std::vector<std::string> kept;
        Merge(old, target, fs::path(), written, &carried, &kept);
        Step(WriterStep::kMerged);
        RemoveWhenEmpty(old, kept, target, pWarnings);
    }
    Step(WriterStep::kDone);
    return true;
}
