#include "runtime/close_request.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "kernel/monotonic_clock.h"
#include "runtime/runtime.h"

namespace win::runtime {
namespace {

// A program that has not taken a close request within this much wall time
// is stuck; a further request then ends the process at once.
constexpr int64_t kStuckAfterMs = 2000;

std::atomic<bool> g_pending{false};
std::atomic<int64_t> g_pending_since_ms{-1};  // wall time of the oldest unserved request

// Read in the signal handler, so the async-signal-safe clock.
std::atomic<WallClockMs> g_wall_ms{monotonic_ms};

}  // namespace

void set_close_request_clock(WallClockMs clock) { g_wall_ms = clock ? clock : monotonic_ms; }

void request_close() {
    int64_t now = g_wall_ms.load()();
    int64_t since = g_pending_since_ms.load();
    if (since >= 0 && now - since >= kStuckAfterMs) _exit(0);
    if (since < 0) g_pending_since_ms.compare_exchange_strong(since, now);
    g_pending = true;
    if (running()) host().wake();
}

bool take_close_request() {
    if (!g_pending.exchange(false)) return false;
    g_pending_since_ms = -1;
    return true;
}

}  // namespace win::runtime
