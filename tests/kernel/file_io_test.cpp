// ReadFile, WriteFile, appending, the file pointer, flushing and closing.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include <windows.h>

#include "file_fixture.h"
#include "kernel/files.h"

namespace {

// Exercises reading, writing, seeking, flushing and closing through handles from CreateFileW,
// comparing returned counts and error codes with the bytes really in the file. Most tests plant or
// create a file in a scratch folder, work on it through one or more handles and then look at it
// again through another handle or directly. Handles are mostly held by FileHandle, so they close
// at the end of their scope; the closing test keeps a raw one because it closes it by hand. The
// full-disk test does its writing in a forked child, which reports through its exit status.
TEST(FileIo, WritesThenReadsBackToTheEndOfTheFile) {
    FileFixture dir;
    {
        FileHandle out(dir.open("f", GENERIC_WRITE, CREATE_NEW));
        ASSERT_TRUE(out.valid());
        EXPECT_TRUE(write_text(out.get(), "one line\nanother line\n"));
        EXPECT_TRUE(FlushFileBuffers(out.get()));
        // Starts at 7 so that the zero checked below must have been stored by the call.
        DWORD written = 7;
        EXPECT_TRUE(WriteFile(out.get(), "", 0, &written, nullptr)) << "a null write";
        EXPECT_EQ(written, 0u);
    }
    FileHandle in(dir.open("f", GENERIC_READ, OPEN_EXISTING));
    ASSERT_TRUE(in.valid());
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(in.get(), &size));
    // 9 bytes for the first line and 13 for the second, newlines included: no newline was turned
    // into two characters.
    EXPECT_EQ(size.QuadPart, 22);
    char buffer[64];
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(in.get(), buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "one line\nanother line\n") << "a short count only at the end";
    ASSERT_TRUE(ReadFile(in.get(), buffer, sizeof buffer, &got, nullptr)) << "the end reads as success";
    EXPECT_EQ(got, 0u);
}

TEST(FileIo, HandlesDoOnlyWhatTheyWereOpenedFor) {
    FileFixture dir;
    dir.plant("f", "abc");
    char buffer[4];
    // Not zero beforehand, so the check after the refused write shows that a failing call resets
    // the count.
    DWORD count = 9;
    FileHandle reader(dir.open("f", GENERIC_READ, OPEN_EXISTING));
    EXPECT_FALSE(WriteFile(reader.get(), "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(FlushFileBuffers(reader.get()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Opened while `reader` is still open, although both handles share only reading: the test
    // depends on share modes not blocking this second open.
    FileHandle writer(dir.open("f", GENERIC_WRITE, OPEN_EXISTING));
    EXPECT_FALSE(ReadFile(writer.get(), buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Only a non-null pointer is wanted here. The buffer is smaller than an OVERLAPPED, so the
    // call has to refuse it without looking inside.
    OVERLAPPED* overlapped = reinterpret_cast<OVERLAPPED*>(buffer);
    EXPECT_FALSE(ReadFile(reader.get(), buffer, sizeof buffer, &count, overlapped));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // With neither a count nor an OVERLAPPED there is nowhere to report how much was read.
    EXPECT_FALSE(ReadFile(reader.get(), buffer, sizeof buffer, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(dir.content("f"), "abc");
}

// FILE_APPEND_DATA without the right to write elsewhere: every write lands
// at the end, wherever the pointer was put, and two handles' lines follow
// each other instead of overwriting.
TEST(FileIo, AppendingHandlesWriteAtTheEnd) {
    FileFixture dir;
    dir.plant("history", "header\n");
    FileHandle first(dir.open("history", FILE_APPEND_DATA, OPEN_ALWAYS));
    FileHandle second(dir.open("history", FILE_APPEND_DATA, OPEN_ALWAYS));
    ASSERT_TRUE(first.valid() && second.valid());
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    LARGE_INTEGER start{};
    // Puts the pointer at 0. If writes followed it, "game 1\n" would replace "header\n", which is
    // just as long.
    ASSERT_TRUE(SetFilePointerEx(first.get(), start, nullptr, FILE_BEGIN));
    EXPECT_TRUE(write_text(first.get(), "game 1\n"));
    EXPECT_TRUE(write_text(second.get(), "game 2\n"));
    // The first handle's last write ended at byte 14, where "game 2" now begins; writing on from
    // there would overwrite it.
    EXPECT_TRUE(write_text(first.get(), "game 3\n"));
    EXPECT_TRUE(FlushFileBuffers(first.get()));
    EXPECT_EQ(dir.content("history"), "header\ngame 1\ngame 2\ngame 3\n");
    // GENERIC_WRITE holds the right to append and to write anywhere.
    FileHandle anywhere(dir.open("history", GENERIC_WRITE | FILE_APPEND_DATA, OPEN_EXISTING));
    // A new handle's pointer is at 0, so this single byte replaces the "h" of "header" and leaves
    // the rest.
    EXPECT_TRUE(write_text(anywhere.get(), "H"));
    EXPECT_EQ(dir.content("history").substr(0, 7), "Header\n");
}

// One move and its result. Rows that must fail repeat 4 as the position, because a refused move
// leaves the pointer alone.
struct Seek {
    LONGLONG distance;
    DWORD method;
    bool moves;
    LONGLONG position;  // afterwards, from a pointer at 4 in a file of 10 bytes
};

void PrintTo(const Seek& s, std::ostream* os) { *os << s.distance << " from " << s.method; }

class FilePointer : public testing::TestWithParam<Seek> {};

TEST_P(FilePointer, MovesFromTheStartTheCurrentPlaceOrTheEnd) {
    const Seek& s = GetParam();
    FileFixture dir;
    dir.plant("f", "0123456789");
    FileHandle file(dir.open("f", GENERIC_READ, OPEN_EXISTING));
    LARGE_INTEGER to{}, at{};
    to.QuadPart = 4;
    ASSERT_TRUE(SetFilePointerEx(file.get(), to, nullptr, FILE_BEGIN));
    to.QuadPart = s.distance;
    // No valid position is -1, so a successful move that forgot to store the new one would show.
    at.QuadPart = -1;
    EXPECT_EQ(SetFilePointerEx(file.get(), to, &at, s.method), s.moves ? TRUE : FALSE);
    if (s.moves) {
        EXPECT_EQ(at.QuadPart, s.position);
    } else {
        EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    }
    // The next read starts where the pointer is (4 when the move failed).
    char c = 0;
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(file.get(), &c, 1, &got, nullptr));
    if (s.position < 10) {
        EXPECT_EQ(got, 1u);
        // Each digit in the file equals its own offset, so the byte read names the pointer's
        // place: at 7 it is '7'.
        EXPECT_EQ(c, '0' + static_cast<char>(s.position));
    } else {
        EXPECT_EQ(got, 0u);
    }
}

// From 4 in 10 bytes, -4 from the current place lands exactly on 0 and is allowed, while -5 would
// give -1 and is refused. From the end, -3 gives 7 and -11 gives -1. Going past the end to 15 is a
// valid move; the read there just returns nothing.
INSTANTIATE_TEST_SUITE_P(Table, FilePointer,
                         testing::Values(Seek{2, FILE_BEGIN, true, 2}, Seek{3, FILE_CURRENT, true, 7},
                                         Seek{-4, FILE_CURRENT, true, 0}, Seek{-3, FILE_END, true, 7},
                                         Seek{5, FILE_END, true, 15}, Seek{-5, FILE_CURRENT, false, 4},
                                         Seek{-11, FILE_END, false, 4}, Seek{-1, FILE_BEGIN, false, 4}));

TEST(FileHandles, CloseOnceThenEveryCallSaysInvalidHandle) {
    FileFixture dir;
    size_t before = win::files::live_files();
    HANDLE file = dir.open("f", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::files::live_files(), before + 1);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(win::files::live_files(), before);
    char c;
    DWORD count;
    LARGE_INTEGER size;
    // No handle is opened between the two closes, so the old value cannot have been given to a new
    // object.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReadFile(file, &c, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(WriteFile(file, &c, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GetFileSizeEx(INVALID_HANDLE_VALUE, &size));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FlushFileBuffers(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A mutex still closes through the same call.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(CloseHandle(mutex));
}

// A full disk: a write to a small tmpfs, mounted in a child process's own
// mount namespace, fails with ERROR_DISK_FULL and counts what did land.
enum ChildResult { kFull = 10, kNotFull, kNoNamespace = 77 };

TEST(FileIo, AFullDiskIsErrorDiskFull) {
    FileFixture dir;
    std::string mount_point = dir.native("");
    std::u16string path = dir.wide("big");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Mounting needs privileges; a user other than root gets them only inside a user namespace
        // of their own, which the system may forbid.
        if (getuid() != 0 && unshare(CLONE_NEWUSER) != 0) _exit(kNoNamespace);
        // Mounts are made private, recursively, before the tmpfs is added; otherwise the new mount
        // could spread to the parent's namespace and cover the folder there.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(kNoNamespace);
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        // 1,048,576 bytes against a disk of 65,536: a part fits and the rest cannot.
        std::vector<char> data(1 << 20, 'x');
        DWORD written = 0;
        BOOL ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
        // The count must lie strictly between nothing and everything. A failed open also ends as
        // kNotFull, since the write then reports another error.
        bool full = !ok && GetLastError() == ERROR_DISK_FULL && written > 0 && written < data.size();
        // _exit skips destructors and exit handlers, so the child neither runs the clean-up of its
        // copy of `dir` nor finishes the test program a second time.
        _exit(full ? kFull : kNotFull);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so it fails here instead of being
    // taken for a result.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no mount namespace to make a small disk in";
    EXPECT_EQ(WEXITSTATUS(status), kFull);
}

}  // namespace
