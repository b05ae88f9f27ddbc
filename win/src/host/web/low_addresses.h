// On Win32 no valid pointer lies in the first 64 KiB: IS_INTRESOURCE takes
// every such value for a resource number (MAKEINTRESOURCE) and anything
// above for a name. A WebAssembly module places its static data at a small
// address unless it is linked otherwise (web/web.cmake sets the global base).
#pragma once

#include <string>

namespace win::web {

// True when static data, the stack and the heap all lie at or above 64 KiB;
// otherwise `error` says which does not.
bool low_addresses_unused(std::string& error);

}  // namespace win::web
