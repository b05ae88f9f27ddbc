// The record of PlaySoundW calls that the automation dump embeds as "sounds".
// Calls are recorded only while an automation script runs, so an ordinary
// session keeps no history. The record keeps the latest kKeptSoundCalls
// calls and counts those it let go, so that a long script's run stays small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <windows.h>

namespace win::sound {

constexpr size_t kKeptSoundCalls = 10000;

// Records one call: the time it was made, the name as the caller passed it
// and the flags.
void log_call(uint64_t time_ms, LPCWSTR name, DWORD flags);

// The calls kept, oldest first:
// [{"t": 120, "name": "DiceRoll", "flags": 262149}, ...]. A null name is
// null, an integer resource name is "#<id>".
std::string log_json();

// How many calls, the oldest ones, are no longer kept.
uint64_t dropped_calls();

}  // namespace win::sound
