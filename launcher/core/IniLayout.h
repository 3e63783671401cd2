// The layout of "FILES\BRINO.INI", written down once for the launcher's
// reading, brino-check's findings and brino-make's writer. Lines are
// counted from 1 and end with CR LF:
//
//   1  introduction sound          6  frames per button animation
//   2  button sound                7  button period, ms
//   3  number of buttons N         8  pak file
//   4  introduction frames I       9  picture size WIDTHxHEIGHT
//   5  introduction period, ms
//   then per button k (0-based), three lines from line 10 + 3k:
//   10 + 3k  first click area   LEFT,TOP,RIGHT,BOTTOM
//   11 + 3k  second click area  LEFT,TOP,RIGHT,BOTTOM
//   12 + 3k  program line
//
// At most MAX_BUTTONS button records are read, whatever line 3 says.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <vector>

enum IniLine {
    kIniIntroSound = 1,
    kIniButtonSound = 2,
    kIniButtonCount = 3,
    kIniIntroFrames = 4,
    kIniIntroPeriod = 5,
    kIniButtonFrames = 6,
    kIniButtonPeriod = 7,
    kIniPakFile = 8,
    kIniPictureSize = 9,
    kIniFirstButtonLine = 10
};

// The lines of one button record, in order.
enum class ButtonLine { kArea1 = 0, kArea2 = 1, kProgram = 2 };
const int kIniLinesPerButton = 3;

// The line of button k's record line `which`.
inline int IniButtonLine(int k, ButtonLine which) {
    return kIniFirstButtonLine + kIniLinesPerButton * k + static_cast<int>(which);
}

// How many button records are read for a count line of nButtons: the count
// clamped to 0 .. MAX_BUTTONS.
int ButtonRecordsRead(int nButtons);

// "line N: ", the start of a finding about line N.
std::string IniLineLabel(int nLine);

// What a writer puts into the file.
struct IniButtonValues {
    RECT rcArea1;
    RECT rcArea2;
    std::string program;
};
struct IniValues {
    std::string introSound;
    std::string buttonSound;
    int nIntroFrames = 0;
    int nIntroPeriod = 0;
    int nButtonFrames = 0;
    int nButtonPeriod = 0;
    std::string pakFile;
    int cxPicture = 0;
    int cyPicture = 0;
    std::vector<IniButtonValues> buttons; // line 3 is their count
};

// The file's text: every line in its place, CR LF after each.
std::string WriteIniText(const IniValues& values);
