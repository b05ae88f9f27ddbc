// Writes replace the file whole or not at all, and writers never interleave.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "kernel/lock_wait.h"
#include "registry/reg_format.h"
#include "support/child_process.h"
#include "registry_fixture.h"

namespace {

using AtomicWrite = RegistryTest;

using test::in_child;

// A writer waits for another only a bounded time; on a loaded machine one
// write with its syncs can outlast that bound. Writers that take turns are
// what the test is about, so their waits here run on a clock at an eighth
// of the real pace.
int64_t slow_clock() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The division comes last, on whole milliseconds: 800 ms of real time advance this clock by
    // 100.
    return (static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000) / 8;
}

TEST_F(AtomicWrite, CrashBeforeTheRenameLeavesTheOldFileWhole) {
    ASSERT_EQ(write_dword(u"HighScore", 1), ERROR_SUCCESS);
    const std::string old_file = read_bytes(store_file());

    // Returning false stops the write once the temporary is written but before it is renamed,
    // which is the state a crash there would leave.
    win::registry::set_before_rename_hook([] { return false; });
    EXPECT_NE(write_dword(u"HighScore", 2), ERROR_SUCCESS);
    win::registry::set_before_rename_hook(nullptr);

    EXPECT_EQ(read_bytes(store_file()), old_file);
    std::vector<std::string> strays = files_starting("registry.reg.tmp-");
    ASSERT_EQ(strays.size(), 1u) << "the crashed writer left its temporary";
    // The temporary already holds the new value, so the write was cut off after its data and not
    // before.
    EXPECT_NE(read_bytes(strays[0]).find("dword:00000002"), std::string::npos);
    EXPECT_EQ(dword_of(u"HighScore"), 1u) << "readers ignore the temporary";

    // This write must start from the real file: HighScore stays 1 below, not the 2 from the
    // abandoned temporary.
    ASSERT_EQ(write_dword(u"SoundOff", 1), ERROR_SUCCESS);
    EXPECT_TRUE(files_starting("registry.reg.tmp-").empty()) << "the next writer cleans it up";
    EXPECT_EQ(dword_of(u"HighScore"), 1u);
    EXPECT_EQ(dword_of(u"SoundOff"), 1u);
}

TEST_F(AtomicWrite, StrayTemporaryIsIgnoredAndRemoved) {
    ASSERT_EQ(write_dword(u"HighScore", 5), ERROR_SUCCESS);
    const std::string stray = store_dir() + "/registry.reg.tmp-99999-0";
    // The text breaks off inside a value name, as a half-finished write would. Had it been read as
    // the store, HighScore would be lost or a damaged copy set aside, and both are checked below.
    std::ofstream(stray) << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n\"HighSc";
    EXPECT_EQ(dword_of(u"HighScore"), 5u);
    ASSERT_EQ(write_dword(u"GamesPlayed", 1), ERROR_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(stray));
    EXPECT_EQ(dword_of(u"HighScore"), 5u);
    EXPECT_TRUE(files_starting("registry.reg.damaged-").empty());
}

TEST_F(AtomicWrite, ReadOnlyDirectoryFailsTheWriteAndKeepsTheFile) {
    ASSERT_EQ(write_dword(u"HighScore", 7), ERROR_SUCCESS);
    const std::string old_file = read_bytes(store_file());
    // Root writes into any directory: the writer then runs as nobody, owning
    // the files, so that only the directory's missing write bit stops it.
    ASSERT_NO_FATAL_FAILURE(test::give_to_nobody(config_home() + "/.."));
    // 0500 still allows listing and entering the folder but no new entry in it, so the temporary
    // cannot be created. It has to follow the first write, which needs the folder writable.
    ASSERT_EQ(chmod(store_dir().c_str(), 0500), 0);

    int status = in_child([&] {
        // 100 and 101 mark a failed preparation, apart from the Win32 code that the write itself
        // returns as the exit status.
        if (!test::drop_root()) return 100;
        if (dword_of(u"HighScore") != 7u) return 101;  // reading still works
        return static_cast<int>(write_dword(u"HighScore", 8));
    });
    EXPECT_EQ(status, ERROR_ACCESS_DENIED);
    chmod(store_dir().c_str(), 0700);
    EXPECT_EQ(read_bytes(store_file()), old_file);
    EXPECT_TRUE(files_starting("registry.reg.tmp-").empty());
}

TEST_F(AtomicWrite, FailingWriteOfTheTemporaryKeepsTheFile) {
    ASSERT_EQ(write_dword(u"HighScore", 7), ERROR_SUCCESS);
    const std::string old_file = read_bytes(store_file());
    // A file size limit fails the write part way, as a full disk would.
    int status = in_child([] {
        // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with an error the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 4096 bytes written below exceed this limit in any encoding that does not compress.
        // The limit holds for the whole process, hence the child.
        rlimit limit{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, 0, &key) != ERROR_SUCCESS) return 101;
        std::vector<BYTE> big(4096, 0x5a);
        return static_cast<int>(RegSetValueExW(key, u"Big", 0, REG_BINARY, big.data(), static_cast<DWORD>(big.size())));
    });
    EXPECT_EQ(status, ERROR_DISK_FULL);
    EXPECT_EQ(read_bytes(store_file()), old_file);
    EXPECT_TRUE(files_starting("registry.reg.tmp-").empty());
    EXPECT_EQ(dword_of(u"HighScore"), 7u);
}

TEST_F(AtomicWrite, StoreDirectoryReplacedByAFileFailsGracefully) {
    // The parent must exist first, because ofstream creates a file but no folders.
    std::filesystem::create_directories(config_home());
    std::ofstream(store_dir()) << "not a directory";
    EXPECT_EQ(dword_of(u"HighScore"), std::nullopt);
    EXPECT_EQ(write_dword(u"HighScore", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(read_bytes(store_dir()), "not a directory");
}

TEST_F(AtomicWrite, TwoWritersThroughTheLockLoseNothing) {
    constexpr int kWrites = 40;
    auto writer = [](char16_t prefix) {
        // The prefix is captured by value, since the returned lambda outlives the parameter.
        return [prefix] {
            for (int i = 0; i < kWrites; ++i) {
                // Two digits make the names distinct up to 100 writes: i = 37 gives "A37" or
                // "B37". The writers share no name, so a lost update shows as a missing value.
                std::u16string name = {prefix, static_cast<char16_t>(u'0' + i / 10), static_cast<char16_t>(u'0' + i % 10)};
                if (write_dword(name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS) return 1;
            }
            return 0;
        };
    };
    // Set before the fork, so that both children inherit the slowed clock.
    win::lock_wait::set_clock(slow_clock);
    // A bare fork lets the first writer run on while in_child runs the second and waits for its
    // status; two in_child calls would run one after the other.
    pid_t first = fork();
    if (first == 0) _exit(writer(u'A')());
    int second_status = in_child(writer(u'B'));
    int first_status = 0;
    waitpid(first, &first_status, 0);
    win::lock_wait::set_clock(nullptr);
    ASSERT_EQ(second_status, 0);
    ASSERT_TRUE(WIFEXITED(first_status) && WEXITSTATUS(first_status) == 0);

    for (char16_t prefix : {u'A', u'B'})
        for (int i = 0; i < kWrites; ++i) {
            std::u16string name = {prefix, static_cast<char16_t>(u'0' + i / 10), static_cast<char16_t>(u'0' + i % 10)};
            // Each write replaces the whole file, so a writer starting from an outdated copy would
            // drop the other's latest value and fail here.
            EXPECT_EQ(dword_of(name.c_str()), static_cast<DWORD>(i)) << text_of(name.c_str());
        }
    EXPECT_FALSE(win::registry::parse_reg(read_bytes(store_file())).damaged);
    EXPECT_TRUE(files_starting("registry.reg.damaged-").empty());
    EXPECT_TRUE(files_starting("registry.reg.tmp-").empty());
}

}  // namespace
