// Milliseconds of the system's monotonic clock, for waits bounded in real
// time. clock_gettime is async-signal-safe, unlike the C++ clocks'
// guarantees, so signal handlers may read it too.
#pragma once

#include <time.h>

#include <cstdint>

namespace win {

inline int64_t monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace win
