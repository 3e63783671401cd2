// The single-byte code page of the data's text, and names read in it.
//
// A configuration file holds single-byte text in a Windows code page
// (Windows-1252 on most discs), while file names on Linux (a Joliet CD, a
// copied folder), terminals and message boxes speak UTF-8. The DOS-path
// resolution and everything that shows data text to a person read it here.
//
// Decisions:
// - The code page is Windows-1252 unless BRINO_CODEPAGE names another: a
//   number (1250, 1251, 437, 850...) or a name the system's iconv knows
//   (windows-1250, CP866, ISO-8859-2...). It must be single-byte and keep
//   ASCII as it is; anything else is refused with a one-line reason and
//   Windows-1252 is used.
// - Text is read byte by byte: a run of bytes that is valid UTF-8 stays as
//   it is (a file written in UTF-8, a host path), any other byte is taken
//   from the code page, so mixed text (a data line inside a host path)
//   comes out right. A byte the code page does not define becomes U+FFFD.
// - On Windows the system reads data text natively in its own ANSI code
//   page, the one the data was written for: the conversion there returns the
//   text unchanged and BRINO_CODEPAGE is not read.
#pragma once

#include <string>

// Chooses the code page by name (as BRINO_CODEPAGE gives it; empty: the
// default). Returns false, keeping Windows-1252, with *pProblem saying why
// the name was refused.
bool SetDataCodePage(const std::string& name, std::string* pProblem);

// Reads BRINO_CODEPAGE once. Returns the problem with it, or empty.
std::string DataCodePageProblem();

// Data text for a person or a UTF-8 host: see the decisions above.
std::string DataTextToHost(const std::string& text);

// Whether two host (UTF-8) names are equal ignoring case, for every script
// the system knows (Ü equals ü), not only ASCII.
bool HostNamesEqualFolded(const std::string& a, const std::string& b);
