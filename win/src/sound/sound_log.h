// The record of PlaySoundW calls that the automation dump embeds as "sounds".
// Calls are recorded only while an automation script runs, so an ordinary
// session keeps no history.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

namespace win::sound {

// Records one call: the time it was made, the name as the caller passed it
// and the flags.
void log_call(uint64_t time_ms, LPCWSTR name, DWORD flags);

// The calls so far, oldest first:
// [{"t": 120, "name": "DiceRoll", "flags": 262149}, ...]. A null name is
// null, an integer resource name is "#<id>".
std::string log_json();

}  // namespace win::sound
