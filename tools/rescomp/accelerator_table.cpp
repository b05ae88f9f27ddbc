/*
 * Turns a parsed accelerator table into resource bytes: encode_accelerators takes the keys in
 * script order, and flags_of folds each key's booleans into its flag word.
 */
#include "accelerator_table.h"

#include "byte_writer.h"

namespace rescomp {
namespace {

constexpr uint16_t kVirtualKey = 0x01;
constexpr uint16_t kNoInvert = 0x02;
constexpr uint16_t kShift = 0x04;
constexpr uint16_t kControl = 0x08;
constexpr uint16_t kAlt = 0x10;
constexpr uint16_t kLast = 0x80;

uint16_t flags_of(const AcceleratorSpec& key) {
    return static_cast<uint16_t>((key.virtual_key ? kVirtualKey : 0) | (key.no_invert ? kNoInvert : 0) |
                                 (key.shift ? kShift : 0) | (key.control ? kControl : 0) | (key.alt ? kAlt : 0));
}

}  // namespace

std::vector<uint8_t> encode_accelerators(const AcceleratorTableSpec& table) {
    ByteWriter out;
    for (size_t i = 0; i < table.keys.size(); ++i) {
        const AcceleratorSpec& key = table.keys[i];
        // The end mark depends on position, not on the key, so it is added here: a virtual key
        // with control gives 0x09, or 0x89 when last.
        out.u16(static_cast<uint16_t>(flags_of(key) | (i + 1 == table.keys.size() ? kLast : 0)));
        out.u16(key.key);
        out.u16(key.command);
        out.u16(0);
    }
    return out.take();
}

}  // namespace rescomp
