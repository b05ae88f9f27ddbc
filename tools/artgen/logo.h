// The product name in bevelled, extruded blue letters on a grey panel.
#pragma once

#include "image.h"

namespace artgen {

// Fills target[x0..x0+w) × [y0..y0+h) with the panel and the name.
void draw_logo(Image& target, int x0, int y0, int w, int h);

}  // namespace artgen
