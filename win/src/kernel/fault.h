// How a part of the layer says that something failed: by value, as what went
// wrong in words for a message, or nothing when all went well. Never by an
// exception: the web build catches none. Win32's own convention (a BOOL or
// a null handle, with the reason for GetLastError) stays at the interface.
#pragma once

#include <optional>
#include <string>

namespace win {

using Fault = std::optional<std::string>;

}  // namespace win
