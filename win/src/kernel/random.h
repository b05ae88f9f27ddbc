// The layer's pseudo-random source behind Random(): xoshiro128**, whose every
// output bit is uniform, seeded from the system's entropy or from --seed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace win::random {

void seed(std::optional<uint64_t> seed);
uint32_t next();

// The generator's whole state (seeded first if nothing has drawn yet), and
// its restoring: the draws after restore() are those that followed state().
// An all-zero state, from which the generator never leaves, is refused.
std::array<uint32_t, 4> state();
bool restore(const std::array<uint32_t, 4>& state);

}  // namespace win::random
