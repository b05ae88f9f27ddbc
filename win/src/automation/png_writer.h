// PNG files of 8-bit pixels, written by libpng with its default settings:
// the screenshots, and the icon maker's pictures for the desktop.
#pragma once

#include <cstdint>
#include <cstdio>

namespace win::automation {

enum class PngPixels { rgb, rgba };

// Writes a `width` x `height` image to an open file. `pixels` holds its rows
// top first, each pixel's channels in the order its layout names, with no
// padding. False when libpng fails.
bool write_png(std::FILE* file, int width, int height, PngPixels layout, const std::uint8_t* pixels);

}  // namespace win::automation
