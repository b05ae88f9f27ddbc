/*
 * Finds out whether a picture has transparent pixels, and copies a rectangle out of it row by row
 * from the top, so the result stays row-major.
 */
#include "image.h"

#include <algorithm>

namespace rescomp {

bool Image::has_transparency() const {
    return std::find(pixels.begin(), pixels.end(), kTransparent) != pixels.end();
}

Image crop(const Image& image, const CropRect& rect) {
    Image out{rect.width, rect.height, {}};
    out.pixels.reserve(static_cast<size_t>(rect.width) * rect.height);
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x) out.pixels.push_back(image.at(x, y));
    return out;
}

}  // namespace rescomp
