// The program's icon: a black dice cup spilling dice, with the product's
// initials over it on the large size. Each size comes in 16 and in 256 colours.
#pragma once

#include "image.h"

namespace artgen {

Image app_icon_large_16_colours();   // 32×32
Image app_icon_large_256_colours();
Image app_icon_small_16_colours();   // 16×16, the cup and dice only
Image app_icon_small_256_colours();

}  // namespace artgen
