// The About dialog's picture: a photograph of dice tumbling out of a cup on
// the left, the product name as a logo on the right.
#pragma once

#include "image.h"

namespace artgen {

constexpr int kAboutWidth = 193;
constexpr int kAboutHeight = 63;

Image about_picture();

}  // namespace artgen
