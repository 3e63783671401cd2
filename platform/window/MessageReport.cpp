// The reporter and the stack of details in force.

#include "platform/window/MessageReport.h"

#include "platform/CodePage.h"

#include <utility>

namespace {

MessageReportFn g_pfnReport = nullptr;
const CMessageDetail* g_pInnermost = nullptr;
int g_nBoxes = 0;

} // namespace

void AfxSetMessageReport(MessageReportFn pfnReport) {
    g_pfnReport = pfnReport;
}

CMessageDetail::CMessageDetail(std::string detail)
    : m_detail(std::move(detail)), m_pOuter(g_pInnermost) {
    g_pInnermost = this;
}

CMessageDetail::~CMessageDetail() {
    g_pInnermost = m_pOuter;
}

std::string AfxCurrentMessageDetail() {
    return g_pInnermost != nullptr ? g_pInnermost->Detail() : std::string();
}

void AfxReportMessageBox(const std::string& text) {
    ++g_nBoxes;
    // Data text (program lines, pak paths) in the data's code page, host
    // paths in UTF-8: both read right on a terminal.
    if (g_pfnReport != nullptr)
        g_pfnReport(DataTextToHost(text), DataTextToHost(AfxCurrentMessageDetail()));
}

int AfxMessageBoxCount() {
    return g_nBoxes;
}

void AfxReportNotice(const std::string& text) {
    if (g_pfnReport != nullptr)
        g_pfnReport(DataTextToHost(text), std::string());
}
