// Lays an accelerator table out as the resource holds it: one 8-byte entry
// per key (flags, key, command, padding), the last one's flags marked 0x80.
#pragma once

#include <cstdint>
#include <vector>

#include "rc_script.h"

namespace rescomp {

std::vector<uint8_t> encode_accelerators(const AcceleratorTableSpec& table);

}  // namespace rescomp
