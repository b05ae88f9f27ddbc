// Reduction of a picture to a palette of limited size.
#pragma once

#include <vector>

#include "image.h"

namespace artgen {

// A palette picture; index -1 marks a transparent pixel.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<Rgb8> palette;
    std::vector<int> index;
};

enum class Dither { None, FloydSteinberg };

// Pixels with coverage below one half become transparent; the others keep
// their colour. Pictures with at most `max_colours` distinct opaque colours
// are kept exactly; larger ones are reduced by median cut.
IndexedImage quantise(const Image& image, int max_colours, Dither dither);

}  // namespace artgen
