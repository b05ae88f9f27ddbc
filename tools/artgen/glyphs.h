// The 16×16 pictures of the glyph buttons.
#pragma once

#include "image.h"

namespace artgen {

Image about_glyph();        // blue round button with a white question mark
Image new_game_glyph();     // blue play triangle with a dark shadow
Image sound_glyph();        // blue loudspeaker with three sound rays
Image sound_off_overlay();  // red prohibition sign, pure red only

}  // namespace artgen
