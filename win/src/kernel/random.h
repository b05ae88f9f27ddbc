// The layer's pseudo-random source behind Random(): xoshiro128**, whose every
// output bit is uniform, seeded from the system's entropy or from --seed.
#pragma once

#include <cstdint>
#include <optional>

namespace win::random {

void seed(std::optional<uint64_t> seed);
uint32_t next();

}  // namespace win::random
