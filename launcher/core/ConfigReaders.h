// The two byte-wise readers of the configuration file. They read through
// CFile::Read one byte at a time and take a count of 0 as the end of file.
//
// Each reader is told its destination's capacity (bytes, NUL included) and
// never writes past it: a line or field that does not fit is still consumed
// up to its delimiter, the buffer keeps what fits, NUL-terminated, and
// *pbTooLong is set. The results are otherwise those of the plain readers:
// ReadLine returns the number of bytes before the LF (a CR before it
// included) and drops a CR that ends the line; ReadToken returns the number
// of bytes before the delimiter, which it consumes and does not store.
#pragma once

#include "platform/File.h"

int ReadLine(CFile* pFile, char* pszBuf, int nCapacity, BOOL* pbTooLong = NULL);
int ReadToken(CFile* pFile, char* pszBuf, int nCapacity, char chDelim, BOOL* pbTooLong = NULL);
