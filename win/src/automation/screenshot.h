// The screen as an RGB PNG file at its own size.
#pragma once

#include <string>

namespace win::automation {

// False with a reason in `error` when the file cannot be written.
bool write_screenshot(const std::string& path, std::string& error);

}  // namespace win::automation
