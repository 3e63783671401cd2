// The launcher's configuration: the members filled from "FILES\BRINO.INI",
// the button record and the table limits, and the two readings of the file
// (the view's, which takes everything, and the frame's, which takes only the
// picture size). The readings are written once here and used by the view,
// the frame and brino-check alike.
//
// Decisions where the file can be wrong (the readers never write past a
// buffer; the user learns that the file is wrong through "Error in init.txt",
// shown once after the reading, which itself shows only the messages of the
// plain reading: empty sound lines):
// - An over-long line or field is consumed up to its delimiter. A string is
//   dropped (left empty), never cut short, so no truncated path is used; a
//   number keeps what atoi reads from the part that fits.
// - A size or click-area line whose delimiter is missing (no lower-case x, a
//   field not ended on its own line) is detected because the field runs into
//   the next line.
// - A number that does not fit an int is malformed too.
// - A malformed file makes ReadViewConfig return FALSE; the values read are
//   still those of the plain reading, for tools to show.
// - Counts beyond the limits (more than MAX_BUTTONS buttons, more than
//   MAX_FRAMES frames, no introduction frame, no frame per button animation
//   while buttons exist, negative counts or periods, a picture size outside
//   1 .. MAX_PICTURE_SIDE) are refused: ConfigWithinLimits says why. At most
//   MAX_BUTTONS buttons are ever read.
// - Either way the launcher shows "Error in init.txt" (LaunchMessages.h)
//   once and does not run.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <vector>

const int MAX_BUTTONS = 10;
const int MAX_FRAMES = 257;
const int MAX_PICTURE_SIDE = 16384;
// In a window the view's sunken edge covers the picture's last columns and
// rows: the view's client area is the picture less the edge on both sides,
// and the picture is drawn from its origin. Authoring tools warn about it.
const int kHiddenStrip = 4;

// The configuration file, relative to the current directory; its lines are
// laid out in IniLayout.h.
extern const char* const INI_FILE;

struct LAUNCHBUTTON {
    RECT rcArea1;
    RECT rcArea2;
    char szProgram[4096];
};

// The configuration members of the launcher view, zero and empty when
// constructed so that a value whose line is missing reads as 0 or empty.
class CLaunchConfig {
public:
    CLaunchConfig();

    char m_szIntroSound[255];
    char m_szButtonSound[255];
    char m_szPakFile[260];
    int m_nIntroFrames;
    int m_nIntroPeriod;
    int m_nButtonFrames;
    int m_nButtonPeriod;
    int m_nButtons;
    LAUNCHBUTTON m_aButtons[MAX_BUTTONS];
    int m_cxPicture;
    int m_cyPicture;
};

// Where the reading shows its messages: the view passes one that calls its
// MessageBox; tools and tests collect the texts.
class ConfigMessageSink {
public:
    virtual ~ConfigMessageSink() = default;
    virtual void ShowMessage(const char* lpszText) = 0;
};

// The view's reading of the whole file into `config`. Throws CFileException
// when the file cannot be opened or read. The reading's messages go to
// `sink` in order. Returns FALSE when a line was malformed; the launcher must
// not run then. Findings are appended to `pProblems`.
BOOL ReadViewConfig(LPCTSTR lpszIniFile, CLaunchConfig& config, ConfigMessageSink& sink,
                    std::vector<std::string>* pProblems = NULL);

// The frame's reading: eight lines passed over, then the picture size of
// line 9. Throws CFileException when the file cannot be opened or read.
// Returns FALSE when the size line is malformed or out of range.
BOOL ReadFrameConfig(LPCTSTR lpszIniFile, int* pcxPicture, int* pcyPicture,
                     std::string* pProblem = NULL);

// TRUE when the counts, periods and size keep to the limits above; otherwise
// FALSE, with one finding per broken limit appended to `pProblems`.
BOOL ConfigWithinLimits(const CLaunchConfig& config, std::vector<std::string>* pProblems = NULL);

// The findings as one line, "; " between them: the detail of "Error in
// init.txt".
std::string JoinProblems(const std::vector<std::string>& problems);
