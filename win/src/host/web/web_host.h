// The host on a canvas of the browser page the program runs in.
#pragma once

#include <memory>

#include "runtime/host.h"

namespace win {

std::unique_ptr<Host> make_web_host();

}  // namespace win
