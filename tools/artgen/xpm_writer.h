// Writes palette pictures as XPM3 text, the form the resource compiler reads.
#pragma once

#include <string>

#include "quantise.h"

namespace artgen {

// Writes `image` to `path` as `static char * <name>[]`; throws on I/O failure.
void write_xpm(const std::string& path, const std::string& name, const IndexedImage& image);

}  // namespace artgen
