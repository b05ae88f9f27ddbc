// GetStdHandle and GetSystemTime.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#include <optional>

#include <windows.h>

#include "kernel/files.h"
#include "kernel/handles.h"
#include "kernel/loop.h"
#include "kernel/system_time.h"

HANDLE GetStdHandle(DWORD which) {
    static std::mutex lock;
    static HANDLE handles[3] = {};
    int fd = which == STD_INPUT_HANDLE ? 0 : which == STD_OUTPUT_HANDLE ? 1 : which == STD_ERROR_HANDLE ? 2 : -1;
    if (fd < 0) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard guard(lock);
    if (!handles[fd]) {
        // A copy of the descriptor: closing the handle leaves the process's
        // own stream open, as the C library's output still goes there.
        int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        if (copy < 0) {
            win::set_last_error(ERROR_INVALID_HANDLE);
            return INVALID_HANDLE_VALUE;
        }
        handles[fd] = win::files::adopt_descriptor(copy, fd == 0, fd != 0);
    }
    return handles[fd];
}

namespace {
std::optional<int64_t> g_utc_start_ms;
}  // namespace

void win::system_time::start_at(int64_t utc_ms) { g_utc_start_ms = utc_ms; }

// The system's clock; with --utc-start (a replay names the recorded run's
// start) the moment given plus the program's clock, so a run on the virtual
// clock sees the same times every time.
void GetSystemTime(LPSYSTEMTIME time) {
    timespec now{};
    if (g_utc_start_ms) {
        int64_t ms = *g_utc_start_ms + static_cast<int64_t>(win::loop::now_ms());
        now.tv_sec = static_cast<time_t>(ms / 1000);
        now.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
    } else {
        clock_gettime(CLOCK_REALTIME, &now);
    }
    tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    time->wYear = static_cast<WORD>(utc.tm_year + 1900);
    time->wMonth = static_cast<WORD>(utc.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(utc.tm_wday);
    time->wDay = static_cast<WORD>(utc.tm_mday);
    time->wHour = static_cast<WORD>(utc.tm_hour);
    time->wMinute = static_cast<WORD>(utc.tm_min);
    time->wSecond = static_cast<WORD>(utc.tm_sec);
    time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}
