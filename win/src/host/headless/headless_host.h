// The host without display or sound, on a virtual clock: tests and automation.
#pragma once

#include <memory>

#include "runtime/host.h"

namespace win {

std::unique_ptr<Host> make_headless_host();

}  // namespace win
