// The colour names that XPM writers put in place of #RRGGBB when a colour
// matches one exactly (X11 values: "green" is #00FF00, "gray" #BEBEBE).
#pragma once

#include <optional>
#include <string>

#include "image.h"

namespace rescomp {

// `name` in lower case; empty when the name is not known.
std::optional<Pixel> named_colour(const std::string& name);

}  // namespace rescomp
