// GetSystemTime's clock: the system's, or a moment given at start (a replay
// names the recorded run's) running on with the program's clock.
#pragma once

#include <cstdint>

namespace win::system_time {

// From now on GetSystemTime reports `utc_ms` (milliseconds since 1970, UTC)
// plus the program's clock.
void start_at(int64_t utc_ms);

}  // namespace win::system_time
