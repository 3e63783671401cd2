#include "launcher/core/LaunchConfig.h"

#include "launcher/core/ConfigReaders.h"
#include "launcher/core/IniLayout.h"
#include "launcher/core/LaunchMessages.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

const char* const INI_FILE = "FILES\\BRINO.INI";

namespace {

// A well-formed file is a few kilobytes; reading byte by byte, a huge one
// would keep the launcher busy for minutes before it could say it is wrong.
const DWORD kMaxIniBytes = 1024 * 1024;

// Number fields are read into a local buffer of this size.
const int kFieldCapacity = 200;

CFile* OpenIni(LPCTSTR lpszIniFile, CFile& file) {
    CFileException error;
    if (!file.Open(lpszIniFile, 0, &error))
        throw error;
    return &file;
}

// The text that atoi converts, past its leading white space.
const char* SkipSpace(const char* psz) {
    while (*psz == ' ' || (*psz >= '\t' && *psz <= '\r'))
        ++psz;
    return psz;
}

// A field ran into the next line when its text holds a line end after its
// leading white space: its own delimiter was missing.
bool RanIntoNextLine(const char* psz) {
    return std::strpbrk(SkipSpace(psz), "\r\n") != NULL;
}

// atoi's value, and whether the digits fit an int (atoi does not tell).
// A last field read up to CR that ran into the next line at a bare LF right
// after its number: the file has Unix line ends, which the size and area
// lines cannot have.
bool EndsWithBareLf(const char* psz) {
    const char* p = psz;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '-' || *p == '+')
        ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    const bool bNumber = p != digits;
    while (*p == ' ' || *p == '\t')
        ++p;
    return bNumber && *p == '\n';
}

const char* const kBareLfProblem =
    "ends with LF alone; this line needs CR LF (was the file saved with Unix line ends?)";

bool FitsInt(const char* psz) {
    errno = 0;
    long v = std::strtol(psz, NULL, 10);
    return errno != ERANGE && v >= INT_MIN && v <= INT_MAX;
}

// The view's reading, line by line: labels findings with their line and
// notes malformed lines without showing anything. Only the messages the plain
// reading shows go to the sink while reading (ReadViewConfig), so that a tool
// sees exactly what the launcher shows; the caller shows one "Error in
// init.txt" for a malformed file afterwards.
class ViewReading {
public:
    ViewReading(CFile* pFile, std::vector<std::string>* pProblems)
        : m_pFile(pFile), m_pProblems(pProblems) {}

    void Problem(const std::string& text) {
        if (m_pProblems != NULL)
            m_pProblems->push_back(text);
    }

    void Malformed(int nLine, const std::string& what) {
        Problem((nLine > 0 ? IniLineLabel(nLine) : std::string()) + what);
        m_bMalformed = true;
    }

    // A whole line into a string member; an over-long one is dropped.
    int Line(int nLine, char* pszBuf, int nCapacity) {
        BOOL bTooLong = FALSE;
        int n = ReadLine(m_pFile, pszBuf, nCapacity, &bTooLong);
        if (bTooLong) {
            pszBuf[0] = '\0';
            Malformed(nLine, "longer than " + std::to_string(nCapacity - 1) + " characters");
        }
        return n;
    }

    // A number line: the member changes only when the line is not empty.
    // A malformed number keeps the value atoi reads from what fits (the file
    // is refused anyway), so the values read are those of the plain reading.
    void NumberLine(int nLine, int* pnValue) {
        char szBuf[kFieldCapacity];
        BOOL bTooLong = FALSE;
        if (ReadLine(m_pFile, szBuf, sizeof szBuf, &bTooLong) == 0)
            return;
        if (bTooLong)
            Malformed(nLine, "number longer than 199 characters");
        else if (!FitsInt(szBuf))
            Malformed(nLine, "number too large");
        *pnValue = std::atoi(szBuf);
    }

    // A number field ended by `chDelim`.
    int Field(int nLine, char chDelim) {
        char szBuf[kFieldCapacity];
        BOOL bTooLong = FALSE;
        ReadToken(m_pFile, szBuf, sizeof szBuf, chDelim, &bTooLong);
        if (!bTooLong && chDelim == '\r' && EndsWithBareLf(szBuf)) {
            Malformed(nLine, kBareLfProblem);
        } else if (bTooLong || RanIntoNextLine(szBuf)) {
            std::string delim = chDelim == '\r' ? std::string("a line end (CR LF)")
                                                : "'" + std::string(1, chDelim) + "'";
            Malformed(nLine, "a field is not ended by " + delim + " on its line");
        } else if (!FitsInt(szBuf)) {
            Malformed(nLine, "number too large");
        }
        return std::atoi(szBuf);
    }

    void Area(int nLine, RECT* pRect) {
        pRect->left = Field(nLine, ',');
        pRect->top = Field(nLine, ',');
        pRect->right = Field(nLine, ',');
        pRect->bottom = Field(nLine, '\r');
        char chDropped;
        m_pFile->Read(&chDropped, 1); // the LF after the CR
    }

    bool IsMalformed() const { return m_bMalformed; }

private:
    CFile* m_pFile;
    std::vector<std::string>* m_pProblems;
    bool m_bMalformed = false;
};

} // namespace

CLaunchConfig::CLaunchConfig()
    : m_nIntroFrames(0), m_nIntroPeriod(0), m_nButtonFrames(0), m_nButtonPeriod(0), m_nButtons(0),
      m_cxPicture(0), m_cyPicture(0) {
    m_szIntroSound[0] = '\0';
    m_szButtonSound[0] = '\0';
    m_szPakFile[0] = '\0';
    std::memset(m_aButtons, 0, sizeof m_aButtons);
}

BOOL ReadViewConfig(LPCTSTR lpszIniFile, CLaunchConfig& config, ConfigMessageSink& sink,
                    std::vector<std::string>* pProblems) {
    CFile file;
    ViewReading reading(OpenIni(lpszIniFile, file), pProblems);
    if (file.GetLength() > kMaxIniBytes) {
        reading.Malformed(0, "the file is larger than 1 MiB");
        return FALSE;
    }

    if (reading.Line(kIniIntroSound, config.m_szIntroSound, sizeof config.m_szIntroSound) == 0)
        sink.ShowMessage(INI_ERROR_TEXT);
    if (reading.Line(kIniButtonSound, config.m_szButtonSound, sizeof config.m_szButtonSound) == 0)
        sink.ShowMessage(INI_ERROR_TEXT);
    reading.NumberLine(kIniButtonCount, &config.m_nButtons);
    reading.NumberLine(kIniIntroFrames, &config.m_nIntroFrames);
    reading.NumberLine(kIniIntroPeriod, &config.m_nIntroPeriod);
    reading.NumberLine(kIniButtonFrames, &config.m_nButtonFrames);
    reading.NumberLine(kIniButtonPeriod, &config.m_nButtonPeriod);
    reading.Line(kIniPakFile, config.m_szPakFile, sizeof config.m_szPakFile);
    config.m_cxPicture = reading.Field(kIniPictureSize, 'x');
    config.m_cyPicture = reading.Field(kIniPictureSize, '\r');

    // Never more records than the table holds; a larger count is refused by
    // ConfigWithinLimits afterwards.
    const int nButtons = ButtonRecordsRead(config.m_nButtons);
    for (int k = 0; k < nButtons; ++k) {
        LAUNCHBUTTON& button = config.m_aButtons[k];
        reading.Area(IniButtonLine(k, ButtonLine::kArea1), &button.rcArea1);
        reading.Area(IniButtonLine(k, ButtonLine::kArea2), &button.rcArea2);
        reading.Line(IniButtonLine(k, ButtonLine::kProgram), button.szProgram,
                     sizeof button.szProgram);
    }
    file.Close();
    return reading.IsMalformed() ? FALSE : TRUE;
}

BOOL ReadFrameConfig(LPCTSTR lpszIniFile, int* pcxPicture, int* pcyPicture, std::string* pProblem) {
    CFile file;
    OpenIni(lpszIniFile, file);
    std::string problem;
    if (file.GetLength() > kMaxIniBytes)
        problem = "the file is larger than 1 MiB";

    char szBuf[kFieldCapacity];
    int cx = 0, cy = 0;
    if (problem.empty()) {
        for (int i = 1; i < kIniPictureSize; ++i)
            ReadLine(&file, szBuf, sizeof szBuf); // content not needed here
        const char delims[2] = {'x', '\r'};
        int* values[2] = {&cx, &cy};
        for (int i = 0; i < 2 && problem.empty(); ++i) {
            BOOL bTooLong = FALSE;
            ReadToken(&file, szBuf, sizeof szBuf, delims[i], &bTooLong);
            if (!bTooLong && delims[i] == '\r' && EndsWithBareLf(szBuf))
                problem = IniLineLabel(kIniPictureSize) + kBareLfProblem;
            else if (bTooLong || RanIntoNextLine(szBuf) || !FitsInt(szBuf))
                problem = IniLineLabel(kIniPictureSize) +
                          "the picture size is not WIDTHxHEIGHT ended by CR LF";
            else
                *values[i] = std::atoi(szBuf);
        }
    }
    file.Close();
    if (problem.empty() && (cx < 1 || cx > MAX_PICTURE_SIDE || cy < 1 || cy > MAX_PICTURE_SIDE))
        problem = IniLineLabel(kIniPictureSize) + "picture size " + std::to_string(cx) + "x" +
                  std::to_string(cy) + " is outside 1.." + std::to_string(MAX_PICTURE_SIDE);
    *pcxPicture = cx;
    *pcyPicture = cy;
    if (pProblem != NULL)
        *pProblem = problem;
    return problem.empty() ? TRUE : FALSE;
}

BOOL ConfigWithinLimits(const CLaunchConfig& config, std::vector<std::string>* pProblems) {
    std::vector<std::string> found;
    auto check = [&found](bool ok, const std::string& text) {
        if (!ok)
            found.push_back(text);
    };
    const int N = config.m_nButtons, I = config.m_nIntroFrames, F = config.m_nButtonFrames;
    check(N >= 0 && N <= MAX_BUTTONS, IniLineLabel(kIniButtonCount) + "button count " +
                                          std::to_string(N) + " is outside 0.." +
                                          std::to_string(MAX_BUTTONS));
    check(I >= 1, IniLineLabel(kIniIntroFrames) + "introduction frame count " + std::to_string(I) +
                      " must be at least 1");
    check(config.m_nIntroPeriod >= 0, IniLineLabel(kIniIntroPeriod) + "introduction period " +
                                          std::to_string(config.m_nIntroPeriod) +
                                          " ms is negative");
    check(F >= 0 && (N < 1 || F >= 1), IniLineLabel(kIniButtonFrames) + "button frame count " +
                                           std::to_string(F) + " must be at least 1");
    check(config.m_nButtonPeriod >= 0, IniLineLabel(kIniButtonPeriod) + "button period " +
                                           std::to_string(config.m_nButtonPeriod) +
                                           " ms is negative");
    long long total = static_cast<long long>(I) + static_cast<long long>(N) * F;
    if (N >= 0 && I >= 1 && F >= 0)
        check(total <= MAX_FRAMES, "frame table: " + std::to_string(I) + " + " + std::to_string(N) +
                                       " x " + std::to_string(F) + " = " + std::to_string(total) +
                                       " frames, more than " + std::to_string(MAX_FRAMES));
    check(config.m_cxPicture >= 1 && config.m_cxPicture <= MAX_PICTURE_SIDE &&
              config.m_cyPicture >= 1 && config.m_cyPicture <= MAX_PICTURE_SIDE,
          IniLineLabel(kIniPictureSize) + "picture size " + std::to_string(config.m_cxPicture) +
              "x" + std::to_string(config.m_cyPicture) + " is outside 1.." +
              std::to_string(MAX_PICTURE_SIDE));
    if (pProblems != NULL)
        pProblems->insert(pProblems->end(), found.begin(), found.end());
    return found.empty() ? TRUE : FALSE;
}

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string joined;
    for (const std::string& p : problems)
        joined += (joined.empty() ? "" : "; ") + p;
    return joined;
}
