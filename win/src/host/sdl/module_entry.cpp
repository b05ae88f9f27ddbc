/*
 * A C-linkage factory whose caller owns the SDL host it returns.
 */
#include "host/sdl/sdl_host.h"
#include "runtime/host_module.h"

extern "C" win::Host* win_make_sdl_host() { return win::make_sdl_host().release(); }
