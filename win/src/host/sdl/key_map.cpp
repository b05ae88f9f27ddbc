/*
 * Translates SDL key codes to virtual-key codes: letters and digits by arithmetic, other keys
 * through a table searched in order.
 */
#include "host/sdl/key_map.h"

#include <windows.h>

#include <initializer_list>

namespace win::sdl {

int virtual_key(SDL_Keycode key) {
    // SDL's letter codes are contiguous, so SDLK_c gives 'A' + 2, which is 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // The desktop's keys of the layer's key table.
    struct Row {
        int virtual_key;
        std::initializer_list<SDL_Keycode> keys;
    };
    static const Row kRows[] = {
#define KEY(name, virtual_key, characters, page_key, ...) {virtual_key, {__VA_ARGS__}},
#include "user/key_names.def"
#undef KEY
    };
    // The first row listing the key wins.
    for (const Row& row : kRows)
        for (SDL_Keycode k : row.keys)
            if (k == key) return row.virtual_key;
    return 0;
}

}  // namespace win::sdl
