// Launcher data for tests, made the way authors make it: pictures built with
// CNewDib and saved as BMP files, packed into a pak file with the pak
// writer, and a configuration file written line by line.
//
// Each slot's picture is 8 bits per pixel in one colour, SlotColour(s), so
// the slot on screen can be read back from any pixel of the window.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <vector>

struct TestButton {
    RECT rcArea1;
    RECT rcArea2;
    std::string szProgram;
};

struct TestConfig {
    std::string szIntroSound = "SOUND\\TICK.WAV";
    std::string szButtonSound = "SOUND\\PRESS.WAV";
    int nIntroFrames = 3;
    int nIntroPeriod = 80;
    int nButtonFrames = 2;
    int nButtonPeriod = 60;
    std::string szPakFile = "FILES\\SCREEN.PAK";
    int cxPicture = 40;
    int cyPicture = 30;
    std::vector<TestButton> buttons;

    int SlotCount() const {
        return nIntroFrames + static_cast<int>(buttons.size()) * nButtonFrames;
    }
};

DWORD SlotColour(int nSlot);
// The slot whose colour this is, or -1.
int SlotOfColour(DWORD colour);

// The configuration file's bytes, every line ended by CR LF.
std::string IniText(const TestConfig& config);

// Writes FILES\BRINO.INI, the pak file with `nEntries` pictures (the slot
// count when negative) and both wave files under `dir`. Entries listed in
// `brokenSlots` hold a BMP file that no picture can be built from (a bit
// count of 3).
void WriteLauncherData(const std::string& dir, const TestConfig& config, int nEntries = -1,
                       const std::vector<int>& brokenSlots = {});

// Writes a pak file of `nEntries` LZ entries, each a cx x cy 8-bit picture
// of one colour, without ever making one: the BMP file's headers and
// palette are packed by the LZ encoder, then a single back-reference
// repeats the palette's last byte (0, the colour index) over every pixel.
// A few dozen bytes an entry, whatever the pictures declare.
void WriteOneColourLzPak(const std::string& path, int nEntries, int cx, int cy);

// Writes a pak file of `nEntries` stored entries that each declare
// `dwUnpackedSize` decoded bytes while holding a 14-byte file header alone:
// an archive of a few hundred bytes that asks for nEntries x dwUnpackedSize.
void WriteDeclaredSizePak(const std::string& path, int nEntries, DWORD dwUnpackedSize);
