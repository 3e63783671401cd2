// The load problems' texts.

#include "launcher/core/LoadProblem.h"

#include "launcher/core/LaunchConfig.h"
#include "pak/PakEntryProblem.h"

#include <cstring>
#include <filesystem>

namespace {

std::string CurrentDirectory() {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    return ec ? std::string(".") : dir.string();
}

} // namespace

std::string IniOpenProblem(const CFileException& error) {
    // A missing file and a missing directory are told alike, with the directory searched; other
    // failures go on to the system's reason.
    if (error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath)
        return std::string(INI_FILE) + " not found in " + CurrentDirectory();
    std::string text = std::string("cannot read ") + INI_FILE + " in " + CurrentDirectory();
    // A code of zero or less adds no reason, so the text ends after the directory.
    if (error.m_lOsError > 0)
        text += std::string(": ") + std::strerror(static_cast<int>(error.m_lOsError));
    return text;
}

std::string PakLoadProblem(LPCTSTR lpszPakFile, WORD nEntry) {
    const std::string problem = PakEntryProblem(lpszPakFile, nEntry);
    // This matches the exact words PakEntryProblem returns; if they change there, a missing pak
    // loses its directory and takes the general form below.
    if (problem == "not found")
        return std::string(lpszPakFile) + " not found in " + CurrentDirectory();
    return std::string(lpszPakFile) + ": " + problem;
}
