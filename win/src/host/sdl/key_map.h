// Desktop keys as the layer's virtual-key codes.
#pragma once

#include <SDL.h>

namespace win::sdl {

// The VK_* code of a key the layer knows, or 0.
int virtual_key(SDL_Keycode key);

}  // namespace win::sdl
