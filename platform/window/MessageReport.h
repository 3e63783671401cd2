// Message boxes told in words as well: a program can have each box's text,
// with what it knows beyond that fixed text, written where a person at a
// terminal or a script reads it (the launcher writes "brino: TEXT" lines on
// its error output). The window layer reports every box as it opens it,
// whoever asked for it.
//
// Decisions:
// - The detail is scoped: a CMessageDetail lives around the MessageBox call
//   it explains, so a detail never sticks to a later, unrelated box. Scopes
//   nest; the innermost detail is the one reported.
// - Without a reporter installed (tests, tools), nothing is written.
#pragma once

#include <string>

typedef void (*MessageReportFn)(const std::string& text, const std::string& detail);

// Installs the reporter (NULL: none).
void AfxSetMessageReport(MessageReportFn pfnReport);

// Called by the window layer as it opens a box with `text`. The reporter
// gets text and detail as the data's code page reads them (CodePage.h).
void AfxReportMessageBox(const std::string& text);

// How many boxes the process has opened so far: a program whose boxes all
// report errors ends with a failure status after any of them.
int AfxMessageBoxCount();

// A notice with no box: something the program does differently from what
// its data asks (a sound it will not play), told with an empty detail.
void AfxReportNotice(const std::string& text);

// While it lives, the boxes opened carry `detail` (may be empty).
class CMessageDetail {
public:
    explicit CMessageDetail(std::string detail);
    ~CMessageDetail();
    CMessageDetail(const CMessageDetail&) = delete;
    CMessageDetail& operator=(const CMessageDetail&) = delete;

    const std::string& Detail() const { return m_detail; }

private:
    std::string m_detail;
    const CMessageDetail* m_pOuter;
};

// The detail in force, or empty.
std::string AfxCurrentMessageDetail();
