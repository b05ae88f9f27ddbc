// Device-independent bitmaps as stored in icon and bitmap resources.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <windows.h>

namespace win::gdi {

struct DibImage {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
    std::vector<uint8_t> alpha;    // 32-bit images whose alpha is used, else empty
    std::vector<uint8_t> mask;     // icons: 1 where transparent (the AND mask)
};

// Decodes BITMAPINFOHEADER + palette + bits (bottom-up unless the height is
// negative). For an icon image the header's height is doubled and the 1-bit
// AND mask follows the colour bits. Null for malformed or unsupported data.
std::optional<DibImage> decode_dib(std::span<const BYTE> data, bool icon);

// Colour depth of a DIB without decoding it (0 when unreadable).
int dib_bit_count(std::span<const BYTE> data);

// Nearest-neighbour resampling to width x height.
DibImage scaled(const DibImage& image, int width, int height);

}  // namespace win::gdi
