// Little-endian serialisation of the structures that resources hold, written
// field by field so the output does not depend on the host's byte order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rescomp {

class ByteWriter {
public:
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u16(uint16_t value) {
        u8(static_cast<uint8_t>(value));
        u8(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value) {
        u16(static_cast<uint16_t>(value));
        u16(static_cast<uint16_t>(value >> 16));
    }
    void i16(int16_t value) { u16(static_cast<uint16_t>(value)); }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }

    // A NUL-terminated UTF-16 string.
    void text(const std::u16string& value) {
        for (char16_t unit : value) u16(unit);
        u16(0);
    }

    void append(std::span<const uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

    // Pads with zero bytes up to the next multiple of `boundary`.
    void align(size_t boundary) {
        while (bytes_.size() % boundary != 0) u8(0);
    }

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace rescomp
