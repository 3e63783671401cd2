/*
 * Defines the message texts; the header's extern declarations give these const pointers external
 * linkage.
 */
#include "launcher/core/LaunchMessages.h"

const char* const INI_ERROR_TEXT = "Error in init.txt";
const char* const PAK_ERROR_TEXT = "Error when load pak";
const char* const PATH_ERROR_TEXT = "Path error in txt file";
const char* const CANNOT_START_TEXT = "Cannot start";
