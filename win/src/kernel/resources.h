// What the layer itself asks of the program's resources.
#pragma once

#include <cstddef>
#include <optional>

namespace win {

// The bytes from `data` to the end of the program's resource that holds it
// (0 for the start of an empty one); nothing when it lies in no resource.
std::optional<size_t> resource_bytes_from(const void* data);

}  // namespace win
