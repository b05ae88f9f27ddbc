// GetStdHandle writes to the process's own standard streams; GetSystemTime
// is the wall clock in UTC.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include <windows.h>

namespace {

// Checks the standard error handle, the refusal of an unknown handle number, and the system time.
// The handle test forks a child whose descriptor 2 is a pipe, and the parent compares the bytes
// that arrive. The time test brackets the call between two readings of time().
TEST(StandardHandles, WriteFileOnTheErrorHandleReachesStandardError) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_ends[1], 2);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
        DWORD written = 0;
        bool same = GetStdHandle(STD_ERROR_HANDLE) == err;
        bool wrote = WriteFile(err, "said\n", 5, &written, nullptr) && written == 5;
        // _exit skips the exit handlers and stream flushing the child inherited from the test
        // program.
        _exit(same && wrote ? 0 : 1);
    }
    // While the parent held this write end open, the read loop below would never see end of file.
    close(pipe_ends[1]);
    std::string said;
    char buffer[64];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(said, "said\n");
}

TEST(StandardHandles, AnotherNumberIsRefused) {
    SetLastError(0);
    EXPECT_EQ(GetStdHandle(7), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SystemTime, IsTheWallClockInUtc) {
    time_t before = time(nullptr);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    time_t after = time(nullptr);
    tm utc{};
    gmtime_r(&before, &utc);
    tm given{};
    // tm counts years from 1900 and months from 0, SYSTEMTIME from year 0 and month 1.
    given.tm_year = now.wYear - 1900;
    given.tm_mon = now.wMonth - 1;
    given.tm_mday = now.wDay;
    given.tm_hour = now.wHour;
    given.tm_min = now.wMinute;
    given.tm_sec = now.wSecond;
    time_t seconds = timegm(&given);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    EXPECT_EQ(now.wDayOfWeek, utc.tm_wday) << "same day unless midnight fell between";
    EXPECT_LT(now.wMilliseconds, 1000);
}

}  // namespace
