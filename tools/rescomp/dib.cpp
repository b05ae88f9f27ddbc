/*
 * Encodes pictures as DIB bytes and builds the directory that ties an icon's images together. Both
 * picture encoders share one path: up to 8 bits the pixels become palette indices, then header,
 * palette and colour bits are written in that order, and an icon adds its mask. Transparent pixels
 * become black in the colour data, and only the mask tells them from real black. Callers must test
 * fits_depth first, since the encoders do not check the number of colours themselves.
 */
#include "dib.h"

#include <map>
#include <set>

#include "byte_writer.h"

namespace rescomp {
namespace {

constexpr uint32_t kInfoHeaderSize = 40;

Pixel colour_bits_value(Pixel pixel) { return pixel == kTransparent ? 0x000000 : pixel; }

size_t palette_entries(int depth) { return depth <= 8 ? size_t{1} << depth : 0; }

// Rounds a row up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 is 4
// units, so 16 bytes.
size_t row_bytes(int width, int bits_per_pixel) { return (static_cast<size_t>(width) * bits_per_pixel + 31) / 32 * 4; }

// Palette indices in order of first appearance, which keeps the output
// stable for a given picture.
struct IndexedPicture {
    std::vector<Pixel> palette;
    std::vector<uint8_t> indices;
};

IndexedPicture index_picture(const Image& image) {
    IndexedPicture out;
    std::map<Pixel, uint8_t> index_of;
    out.indices.reserve(image.pixels.size());
    for (Pixel pixel : image.pixels) {
        Pixel colour = colour_bits_value(pixel);
        // The size before push_back is the new colour's index, and emplace leaves a known colour's
        // index alone. The index fits a byte only up to 256 colours.
        auto [it, added] = index_of.emplace(colour, static_cast<uint8_t>(out.palette.size()));
        if (added) out.palette.push_back(colour);
        out.indices.push_back(it->second);
    }
    return out;
}

void write_info_header(ByteWriter& out, int width, int height_field, int depth, uint32_t image_bytes, uint32_t colours_used) {
    out.u32(kInfoHeaderSize);
    out.i32(width);
    out.i32(height_field);
    out.u16(1);  // planes
    out.u16(static_cast<uint16_t>(depth));
    out.u32(0);  // BI_RGB
    out.u32(image_bytes);
    out.i32(0);
    out.i32(0);
    out.u32(colours_used);
    out.u32(0);
}

void write_palette(ByteWriter& out, const std::vector<Pixel>& palette, size_t entries) {
    for (size_t i = 0; i < entries; ++i) {
        // A short palette is filled up with black, as the colour bits must start after the full 16
        // or 256 entries.
        Pixel rgb = i < palette.size() ? palette[i] : 0;
        out.u8(static_cast<uint8_t>(rgb));        // blue
        out.u8(static_cast<uint8_t>(rgb >> 8));   // green
        out.u8(static_cast<uint8_t>(rgb >> 16));  // red
        out.u8(0);
    }
}

void write_colour_bits(ByteWriter& out, const Image& image, const IndexedPicture& indexed, int depth) {
    const size_t stride = row_bytes(image.width, depth);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            size_t i = static_cast<size_t>(y) * image.width + x;
            if (depth == 24) {
                Pixel rgb = colour_bits_value(image.pixels[i]);
                row[x * 3] = static_cast<uint8_t>(rgb);
                row[x * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(rgb >> 16);
            } else if (depth == 8) {
                row[x] = indexed.indices[i];
            } else {
                // Two pixels share a byte, the left one in the high half: indices 3 and 10 give
                // 0x3A.
                row[x / 2] |= static_cast<uint8_t>(indexed.indices[i] << (x % 2 == 0 ? 4 : 0));
            }
        }
        out.append(row);
    }
}

void write_mask(ByteWriter& out, const Image& image) {
    const size_t stride = row_bytes(image.width, 1);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        // The leftmost pixel takes the top bit: x = 10 sets 0x20 in byte 1. A set bit over black
        // colour bits leaves the screen as it is.
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) == kTransparent) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.append(row);
    }
}

}  // namespace

size_t colour_count(const Image& image) {
    std::set<Pixel> colours;
    for (Pixel pixel : image.pixels) colours.insert(colour_bits_value(pixel));
    return colours.size();
}

// 24 bits must be let through first, since palette_entries gives 0 for it.
bool fits_depth(const Image& image, int depth) { return depth == 24 || colour_count(image) <= palette_entries(depth); }

std::vector<uint8_t> encode_icon_image(const Image& image, int depth) {
    IndexedPicture indexed = depth <= 8 ? index_picture(image) : IndexedPicture{};
    // At 32x32 and 4 bits a row takes 16 bytes plus 4 of mask, so 20 * 32 = 640.
    auto image_bytes = static_cast<uint32_t>((row_bytes(image.width, depth) + row_bytes(image.width, 1)) * image.height);
    ByteWriter out;
    // The doubled height covers colour bits and mask together; 0 colours used stands for the full
    // palette of the depth.
    write_info_header(out, image.width, image.height * 2, depth, image_bytes, 0);
    write_palette(out, indexed.palette, palette_entries(depth));
    write_colour_bits(out, image, indexed, depth);
    write_mask(out, image);
    return out.take();
}

std::vector<uint8_t> encode_bitmap(const Image& image, int depth) {
    IndexedPicture indexed = depth <= 8 ? index_picture(image) : IndexedPicture{};
    auto image_bytes = static_cast<uint32_t>(row_bytes(image.width, depth) * image.height);
    ByteWriter out;
    write_info_header(out, image.width, image.height, depth, image_bytes, static_cast<uint32_t>(palette_entries(depth)));
    write_palette(out, indexed.palette, palette_entries(depth));
    write_colour_bits(out, image, indexed, depth);
    return out.take();
}

// The header takes 6 bytes and each entry 14, so three images give 48 bytes.
std::vector<uint8_t> encode_icon_group(std::span<const IconDirectoryEntry> entries) {
    ByteWriter out;
    out.u16(0);  // reserved
    out.u16(1);  // icons, not cursors
    out.u16(static_cast<uint16_t>(entries.size()));
    for (const IconDirectoryEntry& entry : entries) {
        // Sizes of 256 are stored as 0, as are colour counts of 256 and above.
        out.u8(static_cast<uint8_t>(entry.width));
        out.u8(static_cast<uint8_t>(entry.height));
        out.u8(static_cast<uint8_t>(entry.depth < 8 ? 1 << entry.depth : 0));
        out.u8(0);
        out.u16(1);  // planes
        out.u16(static_cast<uint16_t>(entry.depth));
        out.u32(entry.bytes);
        out.u16(entry.icon_id);
    }
    return out.take();
}

}  // namespace rescomp
