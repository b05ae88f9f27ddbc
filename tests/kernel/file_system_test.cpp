// Folders and names: CreateDirectoryW, DeleteFileW, MoveFileExW and
// GetFileAttributesW.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <windows.h>

#include "file_fixture.h"

namespace {

// Calls the Windows folder and name functions on a fixture's folder, then checks the result, the
// GetLastError code and what is really on the disk. wide() gives the path handed to the call under
// test, while native() gives the same place to std::filesystem and POSIX calls, so the outcome is
// judged by other means than the code being tested. The moves are table driven: a Move row holds
// target, flags and expected outcome, and a single parameterised body plays them all. Error codes
// are read right after the failing call, before another call can replace them.
TEST(CreateDirectory, MakesOneFolderInAFolderThatExists) {
    FileFixture dir;
    EXPECT_TRUE(CreateDirectoryW(dir.wide("a").c_str(), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(dir.native("a")));
    EXPECT_FALSE(CreateDirectoryW(dir.wide("a").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // "b" does not exist, so the call must fail and must not make the parent on the way, which the
    // exists check below confirms.
    EXPECT_FALSE(CreateDirectoryW(dir.wide("b/c").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(dir.exists("b"));
    // The backslash has to act as a separator: taken as part of a name, it would give one odd
    // entry instead of "d" inside the "a" made above.
    EXPECT_TRUE(CreateDirectoryW((dir.wide("") + u"a\\d").c_str(), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(dir.native("a/d")));
}

TEST(DeleteFile, RemovesAFileButNoFolder) {
    FileFixture dir;
    dir.plant("f", "x");
    std::filesystem::create_directory(dir.native("d"));
    EXPECT_TRUE(DeleteFileW(dir.wide("f").c_str()));
    EXPECT_FALSE(dir.exists("f"));
    // The folder is there and just the name is missing, hence ERROR_FILE_NOT_FOUND; "gone/f" below
    // lacks its folder too and gives ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(DeleteFileW(dir.wide("f").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileW(dir.wide("gone/f").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(DeleteFileW(dir.wide("d").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(dir.exists("d"));
}

struct Move {
    const char* name;
    const char* to;
    DWORD flags;
    bool moves;
    // Compared only when moves is false, so the succeeding rows carry 0.
    DWORD error;
    const char* old_after;  // "old"'s content afterwards, null for gone
    const char* new_after;  // the target's
};

void PrintTo(const Move& m, std::ostream* os) { *os << m.name; }

class MoveFile : public testing::TestWithParam<Move> {};

// "old" holds "new data"; "kept" holds "old data".
TEST_P(MoveFile, RenamesReplacingOnlyWhenAsked) {
    const Move& m = GetParam();
    FileFixture dir;
    dir.plant("old", "new data");
    dir.plant("kept", "old data");
    // Clears the code left by earlier calls, so that a stale one cannot pass for the move's own.
    SetLastError(0);
    EXPECT_EQ(MoveFileExW(dir.wide("old").c_str(), dir.wide(m.to).c_str(), m.flags), m.moves ? TRUE : FALSE);
    if (!m.moves) {
        EXPECT_EQ(GetLastError(), m.error);
    }
    // Both ends are checked, since a refused move must change neither: in OntoAFileRefused "old"
    // keeps "new data" and "kept" keeps "old data".
    if (m.old_after)
        EXPECT_EQ(dir.content("old"), m.old_after);
    else
        EXPECT_FALSE(dir.exists("old"));
    if (m.new_after)
        EXPECT_EQ(dir.content(m.to), m.new_after);
    else
        EXPECT_FALSE(dir.exists(m.to));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveFile,
    testing::Values(
        Move{"ToANewName", "fresh", 0, true, 0, nullptr, "new data"},
        Move{"ThroughToTheDisk", "fresh", MOVEFILE_WRITE_THROUGH, true, 0, nullptr, "new data"},
        Move{"OntoAFileRefused", "kept", 0, false, ERROR_ALREADY_EXISTS, "new data", "old data"},
        Move{"OntoAFileReplacing", "kept", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, true, 0, nullptr,
             "new data"},
        Move{"IntoAMissingFolder", "none/f", MOVEFILE_REPLACE_EXISTING, false, ERROR_PATH_NOT_FOUND, "new data",
             nullptr},
        Move{"WithAFlagNotKept", "fresh", 0x4 /* MOVEFILE_DELAY_UNTIL_REBOOT */, false, ERROR_INVALID_PARAMETER,
             "new data", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveFile, AMissingSourceIsFileNotFound) {
    FileFixture dir;
    EXPECT_FALSE(MoveFileExW(dir.wide("none").c_str(), dir.wide("to").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileAttributes, TellFoldersFilesDevicesAndWhatIsMissing) {
    FileFixture dir;
    dir.plant("f", "x");
    std::filesystem::create_directory(dir.native("d"));
    // A FIFO is neither a regular file nor a folder, and is expected to be reported as a device.
    ASSERT_EQ(mkfifo(dir.native("p").c_str(), 0600), 0);
    EXPECT_EQ(GetFileAttributesW(dir.wide("f").c_str()), DWORD{FILE_ATTRIBUTE_NORMAL});
    EXPECT_EQ(GetFileAttributesW(dir.wide("d").c_str()), DWORD{FILE_ATTRIBUTE_DIRECTORY});
    EXPECT_EQ(GetFileAttributesW(dir.wide("p").c_str()), DWORD{FILE_ATTRIBUTE_DEVICE});
    // With every write bit gone, READONLY replaces NORMAL, which is valid only on its own; so this
    // comes after the NORMAL check on the same file.
    chmod(dir.native("f").c_str(), 0444);
    EXPECT_EQ(GetFileAttributesW(dir.wide("f").c_str()), DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(GetFileAttributesW(dir.wide("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(dir.wide("none/f").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
