// Copies the layer's screen into the desktop window's surface, scaled by the
// viewport's whole factor with black around it.
#pragma once

#include <SDL.h>

#include "gdi/surface.h"
#include "host/sdl/viewport.h"

namespace win::sdl {

void blit_scaled(const gdi::Surface& screen, SDL_Surface* target, const Viewport& viewport);

}  // namespace win::sdl
