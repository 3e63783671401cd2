// Small fixtures for tests that touch the file system: a temporary directory
// removed with its content, and whole-file write and read helpers.
#pragma once

#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // path()/relative, with '/' separators.
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};

// Writes `bytes` to `path`, creating parent directories.
void WriteFileBytes(const std::string& path, const std::string& bytes);
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);

// Runs `body` with the process's current directory set to `dir`, restoring it.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();

private:
    std::string m_old;
};

// Writes `bytes` to `path` (creating parent directories) with execute
// permission for its owner.
void WriteExecutable(const std::string& path, const std::string& bytes);

// Sets (or, with `bUnset`, removes) an environment variable for a scope,
// putting back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value, bool bUnset = false);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    bool m_bHad;
    std::string m_old;
};
