#include "kernel/lock_wait.h"

#include <sys/file.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "kernel/monotonic_clock.h"

namespace win::lock_wait {
namespace {

// Between two tries: short against the limits the callers give, long
// enough that a wait costs next to no CPU.
constexpr int64_t kRetryMs = 2;

std::atomic<ClockMs> g_clock{monotonic_ms};

}  // namespace

void set_clock(ClockMs clock) { g_clock = clock ? clock : monotonic_ms; }

int flock_within(int fd, int operation, std::chrono::milliseconds limit) {
    if (limit.count() <= 0) {
        int result;
        do result = ::flock(fd, operation | LOCK_NB);
        while (result != 0 && errno == EINTR);
        return result == 0 ? 0 : errno;
    }
    const ClockMs clock = g_clock.load();
    const int64_t end = clock() + limit.count();
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return errno;
        int64_t left = end - clock();
        if (left <= 0) return EWOULDBLOCK;
        // flock has no timeout of its own: a blocking one would wait for the
        // holder however long it keeps the lock.
        timespec pause{0, static_cast<long>(std::min(left, kRetryMs)) * 1000000L};
        while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
        }
    }
}

}  // namespace win::lock_wait
