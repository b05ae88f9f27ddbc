// Stands in for the SDL2 host when no display can be opened (`reason` says
// why): fails with that message once the program shows a window.
#pragma once

#include <memory>
#include <string>

#include "runtime/host.h"

namespace win {

std::unique_ptr<Host> make_no_display_host(std::string reason);

}  // namespace win
