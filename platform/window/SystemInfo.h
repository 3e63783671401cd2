// System metrics and parameters, read from the installed Backend.
//
// - GetSystemMetrics: screen size, the fixed-size frame's borders, the
//   caption height and the client edge; 0 for any other index.
// - SystemParametersInfo: SPI_GETWORKAREA only (the screen less task bars,
//   into the RECT that pvParam points to); FALSE for anything else.
#pragma once

#include "platform/window/WindowTypes.h"

int GetSystemMetrics(int nIndex);
// How dense the screen is, as a factor over 96 dots per inch; 0 when the
// display does not say. BRINO_DISPLAY_SCALE in the environment, when it
// holds a number, stands in for what the display says (for screens that
// report wrongly, and for tests).
double GetDisplayScaleFactor();
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, LPVOID pvParam, UINT fWinIni);
