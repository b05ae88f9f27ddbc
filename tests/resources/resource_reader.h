// Reads the compiled resource table directly (not through the window layer)
// and decodes the Win32 layouts it holds: dialog templates, icon groups,
// icon images and bitmaps.
#pragma once

#include <winlayer/resource_table.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace resource_reader {

// Looks resources up in the linked table and decodes their bytes into plain structs that tests can
// compare. Bytes flow from find, as a view into the table, either through a Cursor into dialogs
// and icon groups or straight into decode_dib for pixels. Damaged data is reported by a `complete`
// flag for dialogs and by an empty optional for the rest. Identifiers are compared as integers if
// either one is an integer, since such a value is no pointer to read through; strings must match
// exactly, including case.
inline bool same_id(LPCWSTR a, LPCWSTR b) {
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
    return std::u16string_view(a) == std::u16string_view(b);
}

// Returns the first match, or an empty span when there is none. The span points into the table
// itself, so nothing has to be freed.
inline std::span<const BYTE> find(LPCWSTR type, LPCWSTR name) {
    for (size_t i = 0; i < win_program_resources.count; ++i) {
        const WinResourceEntry& entry = win_program_resources.entries[i];
        if (same_id(entry.type, type) && same_id(entry.name, name)) return {entry.data, entry.size};
    }
    return {};
}

// Takes the type first, the reverse of FindResourceW. Both are WORDs, so the compiler would not
// notice a swap.
inline std::span<const BYTE> find(WORD type, WORD name) { return find(MAKEINTRESOURCEW(type), MAKEINTRESOURCEW(name)); }

// Sequential little-endian reads with bounds checks.
class Cursor {
public:
    explicit Cursor(std::span<const BYTE> data) : data_(data) {}

    bool ok() const { return ok_; }
    size_t offset() const { return pos_; }
    // Returns 0 and stays in place when two bytes are not left. Zero can also be real data, so
    // callers must ask ok() before they rely on a value.
    WORD u16() {
        if (!need(2)) return 0;
        WORD value = static_cast<WORD>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return value;
    }
    DWORD u32() {
        DWORD low = u16();
        // The low half is read in a statement of its own because the operands of | may be
        // evaluated in either order.
        return low | static_cast<DWORD>(u16()) << 16;
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    std::u16string text() {
        std::u16string value;
        // Consumes the terminating zero without storing it. A failed read also returns 0, so text
        // without a terminator ends at the end of the data with ok() false.
        while (ok_) {
            WORD unit = u16();
            if (unit == 0) break;
            value += static_cast<char16_t>(unit);
        }
        return value;
    }
    // Rounds the offset up: with a boundary of 4, 30 becomes 32 and 32 stays. It may pass the end
    // of the data, in which case the next read fails.
    void align(size_t boundary) { pos_ = (pos_ + boundary - 1) / boundary * boundary; }

private:
    bool need(size_t bytes) {
        // Once false, ok_ stays false, so a single check after a series of reads covers them all.
        ok_ = ok_ && pos_ + bytes <= data_.size();
        return ok_;
    }
    std::span<const BYTE> data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// A class or text field: 0xFFFF and an ordinal, or a string.
struct NameOrOrdinal {
    // Set for an ordinal, and then `text` is empty. An unset ordinal with an empty text is a field
    // that holds the empty string.
    std::optional<WORD> ordinal;
    std::u16string text;
};

inline NameOrOrdinal name_or_ordinal(Cursor& in) {
    NameOrOrdinal value;
    // Peeks through a copy, because the first word belongs to the string when it is not 0xFFFF. An
    // ordinal takes four bytes in all.
    Cursor probe = in;
    if (probe.u16() == 0xFFFF) {
        in.u16();
        value.ordinal = in.u16();
    } else {
        value.text = in.text();
    }
    return value;
}

struct DialogItem {
    DWORD style = 0, exstyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    NameOrOrdinal window_class, text;
    WORD creation_data = 0;
};

struct Dialog {
    DWORD style = 0, exstyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    WORD menu = 0, window_class = 0;
    std::u16string title;
    WORD points = 0;
    std::u16string face;
    std::vector<DialogItem> items;
    bool complete = false;  // every byte was inside the resource
    // `end` is where parsing stopped. If it differs from `size` in a complete dialog, bytes are
    // left over after the last item.
    size_t size = 0, end = 0;
};

inline Dialog parse_dialog(std::span<const BYTE> data) {
    Dialog dialog;
    Cursor in(data);
    dialog.style = in.u32();
    dialog.exstyle = in.u32();
    WORD count = in.u16();
    // The comma operator fixes the order of the four reads, as their order in the data requires.
    dialog.x = in.i16(), dialog.y = in.i16(), dialog.cx = in.i16(), dialog.cy = in.i16();
    // Menu and class are each read as one word, which is right only for 0, meaning none. Any other
    // value starts a longer field, and what follows would be misread.
    dialog.menu = in.u16();
    dialog.window_class = in.u16();
    dialog.title = in.text();
    if (dialog.style & DS_SETFONT) {
        dialog.points = in.u16();
        dialog.face = in.text();
    }
    // Stops at the first failed read, so a false count cannot add thousands of empty items. The
    // item being read at that moment is still added, incomplete.
    for (WORD i = 0; i < count && in.ok(); ++i) {
        // Aligned before each item and not after it, so the last item needs no padding and `end`
        // can equal `size`.
        in.align(4);
        DialogItem item;
        item.style = in.u32();
        item.exstyle = in.u32();
        item.x = in.i16(), item.y = in.i16(), item.cx = in.i16(), item.cy = in.i16();
        item.id = in.u16();
        item.window_class = name_or_ordinal(in);
        item.text = name_or_ordinal(in);
        item.creation_data = in.u16();
        dialog.items.push_back(item);
    }
    dialog.complete = in.ok();
    dialog.size = data.size();
    dialog.end = in.offset();
    return dialog;
}

// One GRPICONDIRENTRY as read from an icon group.
struct GroupEntry {
    int width = 0, height = 0, colour_count = 0, planes = 0, bit_count = 0;
    DWORD bytes = 0;
    WORD icon_id = 0;
};

inline std::optional<std::vector<GroupEntry>> parse_group(std::span<const BYTE> data) {
    Cursor in(data);
    // || evaluates from left to right, so the reserved word is read before the type, which is 1
    // for icons.
    if (in.u16() != 0 || in.u16() != 1) return std::nullopt;
    WORD count = in.u16();
    std::vector<GroupEntry> entries;
    for (WORD i = 0; i < count; ++i) {
        GroupEntry entry;
        WORD size = in.u16();
        // Width and height are single bytes read as one word: 0x2010 gives a width of 16 and a
        // height of 32.
        entry.width = size & 0xFF, entry.height = size >> 8;
        WORD colours = in.u16();
        entry.colour_count = colours & 0xFF;
        entry.planes = in.u16();
        entry.bit_count = in.u16();
        entry.bytes = in.u32();
        entry.icon_id = in.u16();
        entries.push_back(entry);
    }
    // Leftover bytes are refused as well as missing ones. With 6 bytes of header and 14 for each
    // entry, a group of four images must have 62.
    if (!in.ok() || in.offset() != data.size()) return std::nullopt;
    return entries;
}

// A decoded DIB: colours as 0xRRGGBB, and for icons the AND mask.
struct Picture {
    int width = 0, height = 0, bit_count = 0;
    DWORD colours_used = 0;
    std::vector<uint32_t> colours;   // top row first
    std::vector<bool> transparent;   // icons only
    // No bounds check; coordinates must lie within width and height.
    uint32_t at(int x, int y) const { return colours[static_cast<size_t>(y) * width + x]; }
    // Valid for icons only, as `transparent` stays empty for a bitmap.
    bool clear(int x, int y) const { return transparent[static_cast<size_t>(y) * width + x]; }
};

// Bytes in a row, rounded up to a multiple of four: 17 pixels take 20 bytes at 8 bits and 4 bytes
// at 1 bit.
inline size_t stride(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

// `icon`: biHeight holds twice the height and an AND mask follows the bits.
inline std::optional<Picture> decode_dib(std::span<const BYTE> data, bool icon) {
    BITMAPINFOHEADER header;
    if (data.size() < sizeof header) return std::nullopt;
    // Copied because the resource bytes need not be aligned for the header's type.
    std::memcpy(&header, data.data(), sizeof header);
    if (header.biSize != 40 || header.biPlanes != 1 || header.biCompression != BI_RGB) return std::nullopt;
    Picture picture;
    picture.width = header.biWidth;
    picture.height = icon ? header.biHeight / 2 : header.biHeight;
    picture.bit_count = header.biBitCount;
    picture.colours_used = header.biClrUsed;
    if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
    // Expects a full palette, 16 or 256 entries of four bytes, whatever biClrUsed says. At 24 bits
    // there is none.
    size_t palette_size = picture.bit_count <= 8 ? size_t{1} << picture.bit_count : 0;
    size_t palette_at = sizeof header, bits_at = palette_at + palette_size * 4;
    size_t bits_stride = stride(picture.width, picture.bit_count), mask_stride = stride(picture.width, 1);
    size_t mask_at = bits_at + bits_stride * picture.height;
    size_t end = icon ? mask_at + mask_stride * picture.height : mask_at;
    // The size must be exact. This one comparison bounds the pixel reads below, so they need no
    // checks of their own.
    if (end != data.size()) return std::nullopt;

    auto palette = [&](size_t index) {
        const BYTE* quad = data.data() + palette_at + index * 4;
        // Palette entries are stored blue, green, red and a spare byte; the result is 0xRRGGBB.
        return static_cast<uint32_t>(quad[2] << 16 | quad[1] << 8 | quad[0]);
    };
    for (int y = 0; y < picture.height; ++y) {
        // A DIB with positive height stores its bottom row first, so rows are taken from the end
        // to put the top one first.
        const BYTE* row = data.data() + bits_at + bits_stride * (picture.height - 1 - y);
        const BYTE* mask = data.data() + mask_at + mask_stride * (picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            switch (picture.bit_count) {
                // Two pixels share a byte, the left one in the high half: for 0x3A, pixel 0 has
                // index 3 and pixel 1 has index 10.
                case 4: picture.colours.push_back(palette((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F)); break;
                case 8: picture.colours.push_back(palette(row[x])); break;
                case 24: picture.colours.push_back(static_cast<uint32_t>(row[x * 3 + 2] << 16 | row[x * 3 + 1] << 8 | row[x * 3])); break;
                default: return std::nullopt;
            }
            // The leftmost pixel is the highest bit, so x = 16 is bit 7 of the third mask byte.
            if (icon) picture.transparent.push_back((mask[x / 8] >> (7 - x % 8)) & 1);
        }
    }
    return picture;
}

// Type 3 is a single icon image (RT_ICON), so this takes an id from a group's entry and not the
// group's own id. A missing image gives an empty span, which decode_dib refuses as too short.
inline std::optional<Picture> icon_image(WORD icon_id) { return decode_dib(find(3, icon_id), true); }
inline std::optional<Picture> bitmap(WORD bitmap_id) { return decode_dib(find(2, bitmap_id), false); }

}  // namespace resource_reader
