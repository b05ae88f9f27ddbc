// Takes a harness's input apart: single bytes for small choices and pieces
// that each start with a 16-bit little-endian length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : rest_(data, size) {}

    bool empty() const { return rest_.empty(); }
    uint8_t byte() {
        if (rest_.empty()) return 0;
        uint8_t b = rest_[0];
        rest_ = rest_.subspan(1);
        return b;
    }
    // The next piece: as long as its length says, or what is left.
    std::span<const uint8_t> piece() {
        size_t length = byte();
        length |= static_cast<size_t>(byte()) << 8;
        length = std::min(length, rest_.size());
        std::span<const uint8_t> out = rest_.first(length);
        rest_ = rest_.subspan(length);
        return out;
    }
    std::span<const uint8_t> rest() {
        std::span<const uint8_t> out = rest_;
        rest_ = {};
        return out;
    }

private:
    std::span<const uint8_t> rest_;
};

}  // namespace fuzz
