// DIB decoding: BI_RGB images at 1, 4, 8, 16, 24 and 32 bits per pixel.
#include "gdi/dib.h"

#include <cstdint>
#include <cstring>

namespace win::gdi {
namespace {

// Turns the bytes of an uncompressed DIB into a DibImage whose pixels run top row first, and
// resizes such images. decode_dib checks the header and the total size before it touches a pixel,
// then finds each row through a stride from row_bytes, which pads rows to four bytes: 3 pixels at
// 24 bits take 9 bytes and occupy 12. from_quad turns the stored blue, green, red order into
// 0x00RRGGBB. scaled works on the decoded result and carries alpha and mask along.
size_t row_bytes(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

uint32_t from_quad(const BYTE* q) { return (uint32_t{q[2]} << 16) | (uint32_t{q[1]} << 8) | q[0]; }

}  // namespace

int dib_bit_count(std::span<const BYTE> data) {
    BITMAPINFOHEADER h;
    if (data.size() < sizeof h) return 0;
    std::memcpy(&h, data.data(), sizeof h);
    return h.biBitCount;
}

std::optional<DibImage> decode_dib(std::span<const BYTE> data, bool icon) {
    BITMAPINFOHEADER h;
    if (data.size() < sizeof h) return std::nullopt;
    std::memcpy(&h, data.data(), sizeof h);
    // A longer header passes, since the palette is looked for at biSize; a shorter one could not
    // fill the fields read here.
    if (h.biSize < sizeof h || h.biSize > data.size() || h.biCompression != BI_RGB || h.biWidth <= 0)
        return std::nullopt;
    int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    bool top_down = h.biHeight < 0 && !icon;
    // Wide enough for the height of every header, the most negative too.
    int64_t rows = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
    if (icon) rows /= 2;
    int width = h.biWidth;
    if (rows <= 0 || width > 4096 || rows > 4096) return std::nullopt;
    int height = static_cast<int>(rows);

    // A zero biClrUsed stands for the full table, 16 entries at 4 bits; above 8 bits no palette is
    // counted.
    size_t palette_size = bits <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << bits)) : 0;
    if (palette_size > 256) return std::nullopt;
    size_t offset = h.biSize;
    const BYTE* palette = data.data() + offset;
    offset += palette_size * 4;
    size_t color_stride = row_bytes(width, bits);
    size_t mask_stride = row_bytes(width, 1);
    // This one check covers the palette, colour and mask reads below. A 32 by 32 icon at 4 bits
    // with a 40-byte header needs 40 + 64 + 512 + 128 = 744 bytes.
    size_t needed = offset + color_stride * height + (icon ? mask_stride * height : 0);
    if (needed > data.size()) return std::nullopt;

    DibImage image;
    image.width = width;
    image.height = height;
    image.bits_per_pixel = bits;
    image.pixels.resize(static_cast<size_t>(width) * height);
    std::vector<uint8_t> alpha(bits == 32 ? image.pixels.size() : 0);
    bool any_alpha = false;
    const BYTE* bits_start = data.data() + offset;
    for (int y = 0; y < height; ++y) {
        int stored_row = top_down ? y : height - 1 - y;
        const BYTE* row = bits_start + color_stride * stored_row;
        uint32_t* out = &image.pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            size_t index = 0;
            switch (bits) {
                // The leftmost pixel is the high bit: x = 10 reads byte 1 shifted by 5.
                case 1: index = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
                case 4: index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF; break;
                case 8: index = row[x]; break;
                case 16: {
                    unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);  // 5-5-5
                    unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                    // Scaling by 255 / 31 makes 31 a full 255; 16 becomes 131.
                    out[x] = ((r * 255 / 31) << 16) | ((g * 255 / 31) << 8) | (b * 255 / 31);
                    continue;
                }
                case 24: out[x] = from_quad(row + x * 3); continue;
                case 32:
                    out[x] = from_quad(row + x * 4);
                    alpha[static_cast<size_t>(y) * width + x] = row[x * 4 + 3];
                    any_alpha |= row[x * 4 + 3] != 0;
                    continue;
            }
            // Only the palette depths get here, the others continue above. An index past a
            // shortened palette gives black instead of reading into the pixel bits.
            out[x] = index < palette_size ? from_quad(palette + index * 4) : 0;
        }
    }
    // If every fourth byte is zero, the byte counts as unused, and alpha stays empty rather than
    // marking the whole image transparent.
    if (any_alpha) image.alpha = std::move(alpha);

    if (icon) {
        const BYTE* mask_start = bits_start + color_stride * height;
        image.mask.resize(image.pixels.size());
        for (int y = 0; y < height; ++y) {
            const BYTE* row = mask_start + mask_stride * (height - 1 - y);
            for (int x = 0; x < width; ++x)
                image.mask[static_cast<size_t>(y) * width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    return image;
}

DibImage scaled(const DibImage& image, int width, int height) {
    if (width == image.width && height == image.height) return image;
    DibImage out;
    out.width = width;
    out.height = height;
    out.bits_per_pixel = image.bits_per_pixel;
    out.pixels.resize(static_cast<size_t>(width) * height);
    if (!image.alpha.empty()) out.alpha.resize(out.pixels.size());
    if (!image.mask.empty()) out.mask.resize(out.pixels.size());
    for (int y = 0; y < height; ++y) {
        size_t sy = static_cast<size_t>(y) * image.height / height;
        for (int x = 0; x < width; ++x) {
            // Rounding down keeps the source indices in range: from 4 columns to 2 it takes 0 and
            // 2, from 2 to 4 it takes 0, 0, 1, 1.
            size_t from = sy * image.width + static_cast<size_t>(x) * image.width / width;
            size_t to = static_cast<size_t>(y) * width + x;
            out.pixels[to] = image.pixels[from];
            if (!out.alpha.empty()) out.alpha[to] = image.alpha[from];
            if (!out.mask.empty()) out.mask[to] = image.mask[from];
        }
    }
    return out;
}

}  // namespace win::gdi
