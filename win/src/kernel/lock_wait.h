// Advisory file locks (flock) that wait for another process only so long: a
// lock that some other process of the user keeps, by accident or on purpose,
// must never freeze the program.
#pragma once

#include <chrono>
#include <cstdint>

namespace win::lock_wait {

// flock(fd, operation) with LOCK_EX or LOCK_SH, tried again while another
// holder keeps a conflicting lock, until `limit` has passed (a limit of 0
// tries once). Returns 0 once the lock is taken, EWOULDBLOCK when the time
// ran out, or why flock failed.
int flock_within(int fd, int operation, std::chrono::milliseconds limit);

// The monotonic clock, in milliseconds, that measures these waits: the
// system's, unless a test sets one of its own that lets the limit pass at
// once. Null restores the system's.
using ClockMs = int64_t (*)();
void set_clock(ClockMs clock);

}  // namespace win::lock_wait
