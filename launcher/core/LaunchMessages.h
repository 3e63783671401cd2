// The texts of the launcher's message boxes, written once: the view and the
// hand-off show them, the tools quote them when they say what the launcher
// would do.
#pragma once

// A configuration file that is malformed or breaks a limit.
extern const char* const INI_ERROR_TEXT;
// A frame slot that cannot be loaded, or frames over the memory budget.
extern const char* const PAK_ERROR_TEXT;
// A program line whose split or change of directory fails.
extern const char* const PATH_ERROR_TEXT;
// Nothing could be started: "Cannot start", then " LINE: REASON".
extern const char* const CANNOT_START_TEXT;
