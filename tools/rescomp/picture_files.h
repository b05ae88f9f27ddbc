// Icon (.ico) and bitmap (.bmp) files as resource compilers read them: an
// icon file is a directory of images, each an RT_ICON's bytes; a bitmap file
// is an RT_BITMAP's bytes behind a 14-byte file header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image.h"

namespace rescomp {

struct IconFileImage {
    uint8_t width = 0, height = 0, colours = 0;  // 0 stands for 256
    uint16_t planes = 0, bits = 0;
    std::vector<uint8_t> data;  // BITMAPINFOHEADER, palette, colour bits, mask
};

// A picture to write, at the depth its colour bits take.
struct DepthPicture {
    Image image;
    int depth = 0;
};

// Each picture must fit its depth; icons are at most 256x256.
std::vector<uint8_t> encode_icon_file(std::span<const DepthPicture> pictures);
std::vector<uint8_t> encode_bitmap_file(const Image& image, int depth);

// The images of an icon file, or a description of what is wrong with it.
struct IconFile {
    std::vector<IconFileImage> images;
    std::string error;
};
IconFile read_icon_file(std::span<const uint8_t> bytes);

// The DIB inside a bitmap file, or nothing when it is no bitmap file.
std::optional<std::vector<uint8_t>> read_bitmap_file(std::span<const uint8_t> bytes);

}  // namespace rescomp
