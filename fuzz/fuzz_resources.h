// The program's resources for a harness: a table the harness fills with
// the bytes under test before each call into the layer, in place of the
// table that the resource compiler makes for the game.
#pragma once

#include <windows.h>
#include <winlayer/resource_table.h>

#include <cstddef>
#include <vector>

namespace fuzz {

inline WinResourceEntry g_entries[8];

// Replaces the resources with `entries` (at most eight).
inline void set_resources(const std::vector<WinResourceEntry>& entries) {
    for (size_t i = 0; i < 8; ++i) g_entries[i] = i < entries.size() ? entries[i] : WinResourceEntry{};
}

}  // namespace fuzz

// The layer reads this table; the entries it points to change per input.
extern const WinResourceTable win_program_resources = {fuzz::g_entries, 8};
