// The configuration file's layout: what the writer puts on each line is
// what the launcher's reading takes from it.
#include "launcher/core/IniLayout.h"
#include "launcher/core/CollectMessages.h"
#include "launcher/core/LaunchConfig.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(IniLayout, ButtonLinesFollowTheNineFixedLines) {
    EXPECT_EQ(10, IniButtonLine(0, ButtonLine::kArea1));
    EXPECT_EQ(12, IniButtonLine(0, ButtonLine::kProgram));
    EXPECT_EQ(11 + 3 * 9, IniButtonLine(9, ButtonLine::kArea2));
    EXPECT_EQ(0, ButtonRecordsRead(-3));
    EXPECT_EQ(7, ButtonRecordsRead(7));
    EXPECT_EQ(MAX_BUTTONS, ButtonRecordsRead(MAX_BUTTONS + 1));
}

TEST(IniLayout, WhatTheWriterWritesTheReaderReads) {
    // The button count has no field set here: the writer takes it from the size of v.buttons,
    // which is the 2 expected on the third line below.
    IniValues v;
    v.introSound = "SOUND\\TICK.WAV";
    v.buttonSound = "SOUND\\PRESS.WAV";
    v.nIntroFrames = 12;
    v.nIntroPeriod = 80;
    v.nButtonFrames = 6;
    v.nButtonPeriod = 60;
    v.pakFile = "FILES\\SCREEN.PAK";
    v.cxPicture = 640;
    v.cyPicture = 480;
    v.buttons = {IniButtonValues{{1, 2, 3, 4}, {-1, -1, -1, -1}, "INSTALL\\SETUP.EXE"},
                 IniButtonValues{{5, 6, 7, 8}, {9, 10, 11, 12}, "http://example.org/"}};
    const std::string text = WriteIniText(v);
    EXPECT_EQ(0u, text.find("SOUND\\TICK.WAV\r\nSOUND\\PRESS.WAV\r\n2\r\n12\r\n"));

    TempDir dir;
    WriteFileBytes(dir / "BRINO.INI", text);
    CLaunchConfig c;
    std::vector<std::string> messages, problems;
    // Messages and problems are separate channels: the sink gets what the reading would show a
    // user, problems gets the findings about the file. A file from the writer must leave both
    // empty.
    CollectMessages sink(messages);
    ASSERT_TRUE(ReadViewConfig((dir / "BRINO.INI").c_str(), c, sink, &problems));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(problems.empty());
    EXPECT_STREQ("SOUND\\TICK.WAV", c.m_szIntroSound);
    EXPECT_STREQ("SOUND\\PRESS.WAV", c.m_szButtonSound);
    EXPECT_EQ(2, c.m_nButtons);
    EXPECT_EQ(12, c.m_nIntroFrames);
    EXPECT_EQ(80, c.m_nIntroPeriod);
    EXPECT_EQ(6, c.m_nButtonFrames);
    EXPECT_EQ(60, c.m_nButtonPeriod);
    EXPECT_STREQ("FILES\\SCREEN.PAK", c.m_szPakFile);
    EXPECT_EQ(640, c.m_cxPicture);
    EXPECT_EQ(480, c.m_cyPicture);
    // The bottom is the last field of its line, so a slip in any earlier field or line would show
    // up here.
    EXPECT_EQ(-1, c.m_aButtons[0].rcArea2.bottom);
    EXPECT_EQ(12, c.m_aButtons[1].rcArea2.bottom);
    EXPECT_STREQ("INSTALL\\SETUP.EXE", c.m_aButtons[0].szProgram);
    EXPECT_STREQ("http://example.org/", c.m_aButtons[1].szProgram);
    EXPECT_TRUE(ConfigWithinLimits(c));
}

} // namespace
