// The host in a desktop window with sound, through SDL2.
#pragma once

#include <memory>

#include "runtime/host.h"

namespace win {

std::unique_ptr<Host> make_sdl_host();

}  // namespace win
