// A bold stroke font for the product name: each letter is a set of centre
// lines that are drawn with a round pen.
#pragma once

#include <string_view>
#include <vector>

namespace artgen {

struct Point2 {
    double x = 0, y = 0;  // font units: baseline at y 0, capitals 1 high, y up
};

struct Segment {
    Point2 a, b;
};

struct StrokeText {
    std::vector<Segment> segments;
    double width = 0;        // advance of the whole text
    double pen_radius = 0;
};

// Lays out `text` (letters of "QuintroCE" only) from x 0.
StrokeText lay_out(std::string_view text);

// Signed distance from a point to the inked area (negative inside).
double ink_distance(const StrokeText& text, Point2 p);

}  // namespace artgen
