// The judging of a file for the hand-off: one table over real files, the
// mark in the first bytes against a name that says otherwise, and the three
// ways of not being a readable file.
#include "platform/FileKind.h"

#include "tests/support/ObeyFilePermissions.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* Name(FileKind k) {
    switch (k) {
    case FileKind::kNativeProgram:
        return "native program";
    case FileKind::kWindowsProgram:
        return "Windows program";
    case FileKind::kDocument:
        return "document";
    case FileKind::kMissing:
        return "missing";
    case FileKind::kDirectory:
        return "directory";
    case FileKind::kUnreadable:
        return "unreadable";
    }
    return "?";
}

TEST(FileKind, JudgesByContentThenBatchExtensions) {
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        FileKind kind;
    } cases[] = {
        {"prog",
         std::string("\x7f"
                     "ELF\x01\x01\x01\0",
                     8),
         FileKind::kNativeProgram},
        {"run.sh", "#!/bin/sh\necho hi\n", FileKind::kNativeProgram},
        // The mark wins over the name: a script called SETUP.EXE runs natively,
        // an executable called README.TXT is a Windows program.
        {"SETUP.EXE", "#!/bin/sh\n", FileKind::kNativeProgram},
        {"README.TXT", std::string("MZ\x90\0", 4), FileKind::kWindowsProgram},
        {"PLAY.EXE", std::string("MZ\x90\0\x03\0\0\0", 8), FileKind::kWindowsProgram},
        {"INSTALL.BAT", "@echo off\r\n", FileKind::kWindowsProgram},
        {"setup.Cmd", "echo\r\n", FileKind::kWindowsProgram},
        {"BAT", "plain\n", FileKind::kDocument}, // an extension needs its dot
        {"INDEX.HTM", "<html><body>Manual</body></html>\n", FileKind::kDocument},
        {"EMPTY.TXT", "", FileKind::kDocument},
        {"ONE", "M", FileKind::kDocument},
        {"ELFISH",
         "\x7f"
         "EL",
         FileKind::kDocument}, // an ELF mark cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir / c.name, c.bytes);
        EXPECT_STREQ(Name(c.kind), Name(JudgeFile(dir / c.name)));
    }
}

TEST(FileKind, NoReadableFileIsNeverADocument) {
    TempDir dir;
    std::filesystem::create_directories(dir / "MANUAL.HTM");
    EXPECT_STREQ("directory", Name(JudgeFile(dir / "MANUAL.HTM")));
    EXPECT_STREQ("missing", Name(JudgeFile(dir / "NOTHERE.EXE")));
    EXPECT_STREQ("missing", Name(JudgeFile("")));
    // A FIFO in a document's place would block a reader: it is refused
    // without being opened (the test would hang otherwise).
    ASSERT_EQ(0, ::mkfifo((dir / "PIPE.TXT").c_str(), 0644));
    EXPECT_STREQ("unreadable", Name(JudgeFile(dir / "PIPE.TXT")));
    // A link to a file is judged by the file's content.
    WriteFileBytes(dir / "real.exe", std::string("MZ"));
    std::filesystem::create_symlink(dir / "real.exe", dir / "link");
    EXPECT_STREQ("Windows program", Name(JudgeFile(dir / "link")));

    WriteFileBytes(dir / "SECRET.TXT", std::string("hidden"));
    std::filesystem::permissions(dir / "SECRET.TXT", std::filesystem::perms::none);
    const ObeyFilePermissions obey;
    ASSERT_TRUE(obey.Active()) << "root's file-override capabilities could not be dropped";
    EXPECT_STREQ("unreadable", Name(JudgeFile(dir / "SECRET.TXT")));
}

} // namespace
