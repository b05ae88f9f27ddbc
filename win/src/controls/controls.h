// The system control classes: "BUTTON", "STATIC" and "EDIT".
#pragma once

#include <windows.h>

namespace win::controls {

// Registers the three classes with the window manager.
void register_all();

}  // namespace win::controls
