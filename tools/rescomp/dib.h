// Device-independent bitmaps as icon and bitmap resources hold them: a
// BITMAPINFOHEADER, the palette (4 and 8 bits), the colour bits bottom-up in
// rows padded to 4 bytes and, for icons, the 1-bit AND mask.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image.h"

namespace rescomp {

// The number of distinct colours the colour bits need; transparent pixels
// count as black, the colour they carry under the mask.
size_t colour_count(const Image& image);

// True when the picture's colours fit a palette of that depth (24 bits: any).
bool fits_depth(const Image& image, int depth);

// An RT_ICON image: header with twice the height, colour bits, AND mask.
// The picture must fit the depth.
std::vector<uint8_t> encode_icon_image(const Image& image, int depth);

// An RT_BITMAP: the DIB without a file header. The picture must fit the
// depth and have no transparent pixels.
std::vector<uint8_t> encode_bitmap(const Image& image, int depth);

struct IconDirectoryEntry {
    int width = 0;
    int height = 0;
    int depth = 0;
    uint32_t bytes = 0;  // size of the RT_ICON resource
    uint16_t icon_id = 0;
};

// An RT_GROUP_ICON: GRPICONDIR and one GRPICONDIRENTRY per image.
std::vector<uint8_t> encode_icon_group(std::span<const IconDirectoryEntry> entries);

}  // namespace rescomp
