// The registry for the automation interface, as JSON.
#pragma once

#include <string>

namespace win::registry {

// {"HKEY_CURRENT_USER\\SOFTWARE\\Vendor\\Program": {"HighScore": 300, "SoundOff": 0}}:
// every key by its full path, each with its values as the file holds them
// now. 4-byte REG_DWORD values are numbers, all others strings of lower-case
// hex bytes ("0a1b"). "{}" when nothing is stored.
std::string dump_json();

}  // namespace win::registry
