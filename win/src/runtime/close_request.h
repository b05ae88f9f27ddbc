// Close requests from outside the program (signals, the desktop's close
// button), handed from any thread to the program's thread.
#pragma once

#include <cstdint>

namespace win::runtime {

// The wall clock, in milliseconds, that tells how long a request has waited
// unserved: the system's monotonic clock unless a test sets its own, so that
// it can let two seconds pass at once. Null restores the system's.
using WallClockMs = int64_t (*)();
void set_close_request_clock(WallClockMs clock);

// True once per request: the caller then delivers the close to the program.
bool take_close_request();

}  // namespace win::runtime
