// The program's state as one line of JSON: the clock, the foreground and
// focus windows, every window with its children, and what the sound and
// registry parts of the layer report.
#pragma once

#include <string>

namespace win::automation {

std::string dump_json();

}  // namespace win::automation
