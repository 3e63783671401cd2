/*
 * Gives tests real files, a temporary directory, a current directory and environment values, with
 * destructors that undo the change when the scope ends. Failures while setting up throw, while the
 * destructors carry on quietly. The current directory and the environment belong to the whole
 * process, so nested scopes must end in reverse order.
 */
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "brino-test-XXXXXX").string();
    // mkdtemp replaces the X's in tmpl itself, so the string holds the real name only after this
    // call.
    if (::mkdtemp(tmpl.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    fs::path p(path);
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A missing or unreadable file yields an empty string, the same as an empty file.
    s << in.rdbuf();
    return s.str();
}

bool FileExists(const std::string& path) {
    return fs::exists(path);
}

ScopedChdir::ScopedChdir(const std::string& dir) {
    m_old = fs::current_path().string();
    fs::current_path(dir);
}

ScopedChdir::~ScopedChdir() {
    std::error_code ec;
    fs::current_path(m_old, ec);
}

void WriteExecutable(const std::string& path, const std::string& bytes) {
    WriteFileBytes(path, bytes);
    fs::permissions(path, fs::perms::owner_all);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value, bool bUnset) : m_name(name) {
    // The old value is copied before the change, since setenv and unsetenv may invalidate the
    // pointer from getenv.
    const char* old = std::getenv(name);
    m_bHad = old != nullptr;
    if (m_bHad)
        m_old = old;
    if (bUnset)
        ::unsetenv(name);
    else
        ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_bHad)
        ::setenv(m_name.c_str(), m_old.c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}
