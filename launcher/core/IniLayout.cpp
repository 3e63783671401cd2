/*
 * Produces the configuration text from a set of values, and holds the clamp on the record count
 * and the label that starts a finding. WriteIniText fills the fixed lines by their number, appends
 * three lines per button and joins everything with CR LF; the values go in unchecked.
 */
#include "launcher/core/IniLayout.h"

#include "launcher/core/LaunchConfig.h"

namespace {

std::string AreaText(const RECT& a) {
    return std::to_string(a.left) + "," + std::to_string(a.top) + "," + std::to_string(a.right) +
           "," + std::to_string(a.bottom);
}

} // namespace

int ButtonRecordsRead(int nButtons) {
    return nButtons < 0 ? 0 : (nButtons > MAX_BUTTONS ? MAX_BUTTONS : nButtons);
}

std::string IniLineLabel(int nLine) {
    return "line " + std::to_string(nLine) + ": ";
}

std::string WriteIniText(const IniValues& v) {
    std::vector<std::string> lines(kIniPictureSize);
    lines[kIniIntroSound - 1] = v.introSound;
    lines[kIniButtonSound - 1] = v.buttonSound;
    lines[kIniButtonCount - 1] = std::to_string(v.buttons.size());
    lines[kIniIntroFrames - 1] = std::to_string(v.nIntroFrames);
    lines[kIniIntroPeriod - 1] = std::to_string(v.nIntroPeriod);
    lines[kIniButtonFrames - 1] = std::to_string(v.nButtonFrames);
    lines[kIniButtonPeriod - 1] = std::to_string(v.nButtonPeriod);
    lines[kIniPakFile - 1] = v.pakFile;
    lines[kIniPictureSize - 1] = std::to_string(v.cxPicture) + "x" + std::to_string(v.cyPicture);
    for (const IniButtonValues& b : v.buttons) {
        lines.push_back(AreaText(b.rcArea1));
        lines.push_back(AreaText(b.rcArea2));
        lines.push_back(b.program);
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}
