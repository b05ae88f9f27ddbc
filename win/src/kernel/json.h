// The little JSON the dump needs.
#pragma once

#include <string>
#include <string_view>

namespace win::text {

// A JSON string literal (with its quotes) of UTF-8 text.
std::string json_string(std::string_view utf8);

}  // namespace win::text
