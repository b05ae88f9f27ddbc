// The requests between processes about their windows, and their encoding.
// Each message is the payload of one frame (frames.h); every integer is
// little-endian and every string is UTF-8 after a 16-bit byte count.
//   find:       1, has_class (0 or 1), class, title
//   foreground: 2, hwnd (32 bits)
//   reply:      ok (0 or 1), hwnd (32 bits; 0 for foreground)
// Anything else, including trailing bytes, does not decode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace win::ipc {

struct FindRequest {
    std::optional<std::u16string> class_name;
    std::u16string title;
};

struct ForegroundRequest {
    uint32_t hwnd = 0;
};

using Request = std::variant<FindRequest, ForegroundRequest>;

struct Reply {
    bool ok = false;
    uint32_t hwnd = 0;
};

std::string encode(const Request& request);
std::string encode(const Reply& reply);
std::optional<Request> decode_request(std::string_view bytes);
std::optional<Reply> decode_reply(std::string_view bytes);

}  // namespace win::ipc
