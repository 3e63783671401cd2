#include "tools/brino-make/DataDirWriter.h"

#include "launcher/StartPlan.h"
#include "platform/DosPath.h"
#include "platform/Exceptions.h"
#include "platform/ProcessLife.h"
#include "tools/brino-check/DataCheck.h"
#include "tools/brino-make/ProjectFile.h"

#include <cctype>
#include <cstdint>

namespace fs = std::filesystem;

namespace {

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

bool CarryOver(const fs::path& from, const fs::path& to, std::string* pError) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = to / fs::relative(it->path(), from);
        if (it->is_symlink(ec))
            fs::copy_symlink(it->path(), target, ec);
        else if (it->is_directory(ec))
            fs::create_directories(target, ec);
        else {
            fs::create_hard_link(it->path(), target, ec);
            if (ec)
                fs::copy_file(it->path(), target, ec);
        }
        if (ec) {
            *pError = "cannot carry " + it->path().string() + " over: " + ec.message();
            return false;
        }
    }
    if (ec) {
        *pError = "cannot read " + from.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool WriteFiles(const std::vector<DataDirFile>& files, std::string* pError) {
    for (const DataDirFile& f : files) {
        const fs::path host = ResolveDosPath(f.dosPath.c_str());
        std::error_code ec;
        if (host.has_parent_path())
            fs::create_directories(host.parent_path(), ec);
        // A carried-over file is a link to the old directory's: replace the
        // link itself, never write through it.
        fs::remove(host, ec);
        const bool ok = f.pak != nullptr ? f.pak->WriteFile(f.dosPath.c_str(), pError)
                                         : PakWriteWholeFile(f.dosPath.c_str(), f.bytes.data(),
                                                             f.bytes.size(), pError);
        if (!ok)
            return false;
    }
    return true;
}

// The process id in `file` when it is a work directory ".NAME.brino-make-PID"
// (fresh) or ".NAME.brino-make-PID-old" (the directory swapped out) of
// output NAME; 0 otherwise.
unsigned long WorkDirProcess(const std::string& file, const std::string& name, bool* pOld) {
    const std::string prefix = "." + name + ".brino-make-";
    if (file.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::string rest = file.substr(prefix.size());
    *pOld = rest.size() > 4 && rest.compare(rest.size() - 4, 4, "-old") == 0;
    if (*pOld)
        rest.resize(rest.size() - 4);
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

// Removes the work directories that interrupted builds of `name` left beside
// it, once their process has ended. A swapped-out directory is kept while
// the output is missing: a build stopped between the two renames leaves the
// previous data there alone.
void RemoveLeftovers(const fs::path& parent, const std::string& name, bool outputExists) {
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        bool old = false;
        const unsigned long pid = WorkDirProcess(it->path().filename().string(), name, &old);
        if (pid != 0 && pid != CurrentProcessId() && (outputExists || !old) &&
            it->is_directory(ec) && ProcessHasEnded(pid))
            leftovers.push_back(it->path());
    }
    for (const fs::path& p : leftovers)
        fs::remove_all(p, ec);
}

// The button (0-based) a problem of brino-check's is about when it is one of
// its program, or -1.
int ProgramProblemButton(const std::string& problem, int nButtons) {
    for (int k = 0; k < nButtons; ++k)
        if (problem.rfind("line " + std::to_string(12 + 3 * k) + ": button " +
                              std::to_string(k + 1) + ":",
                          0) == 0)
            return k;
    return -1;
}

} // namespace

bool WriteDataDir(const fs::path& outDirIn, const std::vector<DataDirFile>& files,
                  std::vector<std::string>* pProblems, std::vector<std::string>* pWarnings) {
    std::error_code ec;
    const fs::path outDir = fs::absolute(outDirIn, ec).lexically_normal();
    fs::path name = outDir.filename();
    if (name.empty())
        name = outDir.parent_path().filename();
    const fs::path parent =
        outDir.has_filename() ? outDir.parent_path() : outDir.parent_path().parent_path();
    const fs::path target = parent / name;
    const std::string tag = ".brino-make-" + std::to_string(CurrentProcessId());
    const fs::path fresh = parent / ("." + name.string() + tag);
    const fs::path old = parent / ("." + name.string() + tag + "-old");

    const bool exists = fs::exists(target, ec);
    if (exists && !fs::is_directory(target, ec)) {
        pProblems->push_back(target.string() + " exists and is not a directory");
        return false;
    }
    RemoveLeftovers(parent, name.string(), exists);
    fs::remove_all(fresh, ec);
    if (!fs::create_directories(fresh, ec)) {
        pProblems->push_back("cannot create " + fresh.string() + ": " + ec.message());
        return false;
    }
    auto fail = [&](const std::string& text) {
        if (!text.empty())
            pProblems->push_back(text);
        std::error_code ignored;
        fs::remove_all(fresh, ignored);
        return false;
    };

    std::string error;
    if (exists && !CarryOver(target, fresh, &error))
        return fail(error);
    DataCheckReport report;
    try {
        InDirectory in(fresh);
        if (!WriteFiles(files, &error))
            return fail(error);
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

    if (exists) {
        fs::rename(target, old, ec);
        if (ec)
            return fail("cannot replace " + target.string() + ": " + ec.message());
    }
    fs::rename(fresh, target, ec);
    if (ec) {
        std::error_code ignored;
        if (exists)
            fs::rename(old, target, ignored);
        return fail("cannot replace " + target.string() + ": " + ec.message());
    }
    if (exists)
        fs::remove_all(old, ec);
    return true;
}
