// UTF-8 (the script's encoding) to UTF-16 (the resources' encoding).
#pragma once

#include <optional>
#include <string>

namespace rescomp {

// Empty when the input is not well-formed UTF-8.
std::optional<std::u16string> utf8_to_utf16(const std::string& text);

// ASCII upper case; resource names are stored upper-case and looked up
// ignoring case.
std::u16string to_upper_ascii(std::u16string text);

}  // namespace rescomp
