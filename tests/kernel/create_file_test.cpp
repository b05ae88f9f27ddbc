// CreateFileW: what each creation disposition does to a file that is there
// or not, the error codes of Win32 when it fails, and what it refuses to open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <windows.h>

#include "file_fixture.h"
#include "kernel/files.h"

namespace {

// Calls CreateFileW on names in scratch folders and checks the handle, the last error and what is
// left on disk. Two tables drive the parameterised tests, one for creation dispositions and one
// for refused calls, and single tests cover odd names, FIFOs and the read-only attribute. The
// tests that check an error code first set the last error to this value, which no row expects, so
// a call that sets nothing is noticed.
constexpr DWORD kUntouched = 0xdeadbeef;

// One row of the table. `opens` and `error` are independent, since a call can succeed and still
// report ERROR_ALREADY_EXISTS.
struct Disposition {
    const char* name;
    DWORD disposition;
    bool present;        // the file is there before the call
    bool opens;
    DWORD error;         // the last error after the call
    const char* after;   // the file's content after it, or null for no file
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const Disposition& d, std::ostream* os) { *os << d.name; }

class CreateFileDisposition : public testing::TestWithParam<Disposition> {};

TEST_P(CreateFileDisposition, OpensCreatesOrTruncatesAsWin32Does) {
    const Disposition& d = GetParam();
    FileFixture dir;
    // The planted text is not empty, so a truncated file ("") can be told from one left alone
    // ("kept").
    if (d.present) dir.plant("f", "kept");
    // Success has to store ERROR_SUCCESS itself: if CreateNewAbsent left the error alone,
    // 0xdeadbeef would be read back and the row would fail.
    SetLastError(kUntouched);
    // Declared after `dir`, so it is destroyed first and the handle is closed before the folder's
    // own clean-up.
    FileHandle file(dir.open("f", GENERIC_READ | GENERIC_WRITE, d.disposition));
    EXPECT_EQ(file.valid(), d.opens);
    EXPECT_EQ(GetLastError(), d.error);
    if (d.after)
        EXPECT_EQ(dir.content("f"), d.after);
    else
        EXPECT_FALSE(dir.exists("f"));
}

// Five dispositions, each with the file absent and present. CREATE_ALWAYS and OPEN_ALWAYS on a
// present file both succeed with ERROR_ALREADY_EXISTS; only the content, "" against "kept",
// separates them.
INSTANTIATE_TEST_SUITE_P(
    Table, CreateFileDisposition,
    testing::Values(Disposition{"CreateNewAbsent", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
                    Disposition{"CreateNewPresent", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "kept"},
                    Disposition{"CreateAlwaysAbsent", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
                    Disposition{"CreateAlwaysPresent", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
                    Disposition{"OpenExistingAbsent", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
                    Disposition{"OpenExistingPresent", OPEN_EXISTING, true, true, ERROR_SUCCESS, "kept"},
                    Disposition{"OpenAlwaysAbsent", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
                    Disposition{"OpenAlwaysPresent", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "kept"},
                    Disposition{"TruncateAbsent", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
                    Disposition{"TruncatePresent", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows are filled by position, and access, disposition and flags share one type, so swapped values
// would still compile.
struct Refusal {
    const char* name;
    const char* path;  // in the fixture's folder, which holds a file "file" and a folder "dir"
    DWORD access, disposition, flags;
    DWORD error;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class CreateFileRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(CreateFileRefusal, FailsWithWin32sErrorCode) {
    const Refusal& r = GetParam();
    FileFixture dir;
    dir.plant("file", "x");
    std::filesystem::create_directory(dir.native("dir"));
    SetLastError(kUntouched);
    // Called directly because the fixture's open() fixes the flags, while the Overlapped row needs
    // its own.
    HANDLE h = CreateFileW(dir.wide(r.path).c_str(), r.access, 0, nullptr, r.disposition, r.flags, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), r.error);
    // Guards the "missing/f" rows: even CREATE_ALWAYS must not make the parent folder on the way
    // to the file.
    EXPECT_FALSE(dir.exists("missing")) << "a failed call made a file";
}

// A parent that is absent or is a plain file gives ERROR_PATH_NOT_FOUND, unlike an absent file in
// an existing folder, which gives ERROR_FILE_NOT_FOUND in the table above. CREATE_NEW on a folder
// reports that the name is taken, not that access is denied. Disposition 6 is one past
// TRUNCATE_EXISTING, the last valid value.
INSTANTIATE_TEST_SUITE_P(
    Table, CreateFileRefusal,
    testing::Values(
        Refusal{"MissingFolderOpened", "missing/f", GENERIC_READ, OPEN_EXISTING, 0, ERROR_PATH_NOT_FOUND},
        Refusal{"MissingFolderCreated", "missing/f", GENERIC_WRITE, CREATE_ALWAYS, 0, ERROR_PATH_NOT_FOUND},
        Refusal{"FileAsFolder", "file/f", GENERIC_READ, OPEN_EXISTING, 0, ERROR_PATH_NOT_FOUND},
        Refusal{"FolderRead", "dir", GENERIC_READ, OPEN_EXISTING, 0, ERROR_ACCESS_DENIED},
        Refusal{"FolderWritten", "dir", GENERIC_WRITE, OPEN_ALWAYS, 0, ERROR_ACCESS_DENIED},
        Refusal{"FolderMadeAgain", "dir", GENERIC_WRITE, CREATE_NEW, 0, ERROR_FILE_EXISTS},
        Refusal{"Overlapped", "file", GENERIC_READ, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, ERROR_INVALID_PARAMETER},
        Refusal{"TruncateWithoutWriting", "file", GENERIC_READ, TRUNCATE_EXISTING, 0, ERROR_INVALID_PARAMETER},
        Refusal{"NoSuchDisposition", "file", GENERIC_READ, 6, 0, ERROR_INVALID_PARAMETER}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateFile, EmptyNullAndUnpairedSurrogateNamesAreNoPath) {
    SetLastError(kUntouched);
    EXPECT_EQ(CreateFileW(u"", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    FileFixture dir;
    // A high surrogate with no low half after it has no UTF-8 form, so the name cannot be passed
    // on to the system.
    std::u16string lone = dir.wide("a") + u'\xd800';
    EXPECT_EQ(CreateFileW(lone.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    // The folder must stay empty: the bad name may not be created under some replacement spelling
    // either.
    EXPECT_TRUE(std::filesystem::is_empty(dir.native("")));
}

// Either separator names the same file; names beyond ASCII reach the system
// as UTF-8.
TEST(CreateFile, BackslashesSeparateAndNamesAreUtf8) {
    FileFixture dir;
    std::filesystem::create_directory(dir.native("sub"));
    // The fixture's part of the path uses slashes and the rest a backslash, so one call mixes
    // both. The die is a surrogate pair in UTF-16 and must become the four bytes f0 9f 8e b2.
    std::u16string path = dir.wide("") + u"sub\\caf\u00e9 \U0001F3B2.txt";
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.valid()) << GetLastError();
    EXPECT_TRUE(write_text(file.get(), "dice"));
    EXPECT_EQ(dir.content("sub/caf\xc3\xa9 \xf0\x9f\x8e\xb2.txt"), "dice");
}

// A FIFO would block the open (no writer) or every read: it is refused at
// once, for reading and for writing, and nothing is left open.
TEST(CreateFile, RefusesAFifoWithoutWaitingOnIt) {
    FileFixture dir;
    ASSERT_EQ(mkfifo(dir.native("pipe").c_str(), 0600), 0);
    // Compared with the count at the end rather than with zero, so handles held elsewhere in the
    // process do not matter.
    size_t before = win::files::live_files();
    for (DWORD access : {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE, DWORD{FILE_APPEND_DATA}}) {
        SetLastError(kUntouched);
        EXPECT_EQ(dir.open("pipe", access, OPEN_EXISTING), INVALID_HANDLE_VALUE) << access;
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << access;
    }
    // OPEN_ALWAYS would open an existing file, so it has to meet the same refusal as
    // OPEN_EXISTING.
    EXPECT_EQ(dir.open("pipe", GENERIC_READ, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::files::live_files(), before);
}

TEST(CreateFile, ReadOnlyAttributeMakesAFileNoOneMayWrite) {
    FileFixture dir;
    FileHandle file(CreateFileW(dir.wide("ro").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_READONLY, nullptr));
    ASSERT_TRUE(file.valid());
    // The attribute limits later opens; the handle that created the file keeps the write access it
    // asked for.
    EXPECT_TRUE(write_text(file.get(), "still writable through this handle"));
    struct stat st;
    ASSERT_EQ(stat(dir.native("ro").c_str(), &st), 0);
    // The mask 0222 covers the write bits of owner, group and others, so all three must be clear.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_EQ(GetFileAttributesW(dir.wide("ro").c_str()), DWORD{FILE_ATTRIBUTE_READONLY});
}

}  // namespace
