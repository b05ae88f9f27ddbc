// The scripted program on the SDL2 host instead of the headless one, and the
// host's window as SDL knows it.
#pragma once

#include <SDL.h>

#include <functional>
#include <utility>

#include "scripted_program.h"

namespace scripted {

inline Setup on_sdl(int scale, std::function<void()> before_program = {}) {
    Setup setup;
    setup.sdl = true;
    setup.scale = scale;
    setup.before_program = std::move(before_program);
    return setup;
}

inline SDL_Window* host_window() {
    for (Uint32 id = 0; id < 16; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

}  // namespace scripted
