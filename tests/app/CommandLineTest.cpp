// brino's command line, run as a process: --memory-limit is read before any
// desktop is opened, and a bad one ends the program with status 2.
#include "tests/support/RunProcess.h"

#include <gtest/gtest.h>

TEST(CommandLine, MemoryLimitIsCheckedBeforeAnythingRuns) {
    struct Case {
        const char* args;
        const char* err;
    } cases[] = {
        {"--memory-limit 12X", "'12X' is not a size"},
        {"--memory-limit 0", "lets no picture load"},
        {"--memory-limit 99999999G", "more than this build can address"},
        {"--memory-limit", "--memory-limit"},
        {"--bogus", "--bogus"},
    };
    for (const Case& c : cases) {
        ProcessResult r = RunProcess(std::string(BRINO_EXE) + " " + c.args);
        EXPECT_EQ(2, r.status) << c.args;
        EXPECT_NE(std::string::npos, r.err.find(c.err)) << c.args << ": " << r.err;
    }
    ProcessResult r = RunProcess(std::string(BRINO_EXE) + " --help");
    EXPECT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, r.out.find("--memory-limit SIZE")) << r.out;
}
