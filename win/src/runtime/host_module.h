// The SDL2 host is a module of its own (win_host_sdl_module), which only a run
// with a display loads: a headless run never maps SDL2's libraries. This is
// the module's one entry, looked up by name once it is loaded.
#pragma once

#include "runtime/host.h"

extern "C" win::Host* win_make_sdl_host();

namespace win {
constexpr const char* kSdlHostEntry = "win_make_sdl_host";
}
