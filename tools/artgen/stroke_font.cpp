/*
 * Describes letters as centre lines in font units and measures how far a point lies from their
 * ink. lay_out asks glyph for the strokes of each character, shifts them to the current pen
 * position and gathers them in one StrokeText. ink_distance then takes the nearest segment and
 * subtracts the pen radius, which gives the strokes their thickness and round ends.
 */
#include "stroke_font.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {
namespace {

constexpr double kPen = 0.115;       // pen radius in font units
// Strokes end a pen radius short of this height: a centre line at 0.585 puts the ink's top at 0.7.
constexpr double kXHeight = 0.7;
constexpr double kSpacing = 0.07;    // extra room between letters

struct Glyph {
    std::vector<Segment> segments;
    double advance = 0;
};

void line(Glyph& g, double x0, double y0, double x1, double y1) { g.segments.push_back({{x0, y0}, {x1, y1}}); }

// An elliptic arc from angle a0 to a1 (degrees, counter-clockwise from +x).
void arc(Glyph& g, double cx, double cy, double rx, double ry, double a0, double a1) {
    const int steps = 24;
    auto at = [&](int i) {
        double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180;
        return Point2{cx + rx * std::cos(a), cy + ry * std::sin(a)};
    };
    // Neighbouring segments share an endpoint, so the arc has no gaps; a full circle uses steps of
    // 15 degrees.
    for (int i = 0; i < steps; ++i) g.segments.push_back({at(i), at(i + 1)});
}

Glyph glyph(char c) {
    Glyph g;
    const double x = kXHeight, p = kPen;
    switch (c) {
    case 'Q':
        arc(g, 0.47, 0.5, 0.36, 0.5 - p, 0, 360);
        line(g, 0.55, 0.24, 0.86, -0.08);
        g.advance = 0.94;
        break;
    case 'C':
        // The arc covers 276 degrees and leaves an opening of 84 degrees on the right.
        arc(g, 0.45, 0.5, 0.34, 0.5 - p, 42, 318);
        g.advance = 0.78;
        break;
    case 'E':
        line(g, p, p, p, 1 - p);
        line(g, p, 1 - p, 0.6, 1 - p);
        line(g, p, 0.52, 0.5, 0.52);
        line(g, p, p, 0.6, p);
        g.advance = 0.72;
        break;
    case 'u':
        line(g, p, x - p, p, 0.27);
        arc(g, 0.3, 0.27, 0.3 - p, 0.27 - p, 180, 360);
        line(g, 0.6 - p, x - p, 0.6 - p, p);
        g.advance = 0.6;
        break;
    case 'n':
        line(g, p, p, p, x - p);
        // Going from 180 down to 0 runs clockwise, over the top of the letter.
        arc(g, 0.3, x - 0.27, 0.3 - p, 0.27 - p, 180, 0);
        line(g, 0.6 - p, x - 0.27, 0.6 - p, p);
        g.advance = 0.6;
        break;
    case 'i':
        line(g, p, p, p, x - p);
        // A segment of zero length draws the dot as one round pen mark.
        line(g, p, 0.93, p, 0.93);
        g.advance = 2 * p;
        break;
    case 't':
        line(g, 0.16, 0.95, 0.16, 0.2);
        arc(g, 0.34, 0.2, 0.18, 0.2 - p, 180, 270);
        line(g, 0.34, p, 0.38, p);
        line(g, p * 0.4, x - p, 0.38, x - p);
        g.advance = 0.44;
        break;
    case 'r':
        line(g, p, p, p, x - p);
        arc(g, 0.36, x - 0.3, 0.36 - p, 0.3 - p, 180, 70);
        g.advance = 0.44;
        break;
    case 'o':
        arc(g, 0.31, x / 2, 0.31 - p, x / 2 - p, 0, 360);
        g.advance = 0.62;
        break;
    // Other characters have no strokes and no advance, though lay_out still adds the spacing.
    default: break;
    }
    return g;
}

double segment_distance(Point2 p, const Segment& s) {
    double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    double px = p.x - s.a.x, py = p.y - s.a.y;
    double len2 = dx * dx + dy * dy;
    // Clamping keeps the nearest point on the segment, and a zero length avoids the division. For
    // (0, 0) to (1, 0) and the point (1.3, 0.4), t becomes 1 and the distance 0.5.
    double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0;
    double ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

StrokeText lay_out(std::string_view text) {
    StrokeText out;
    out.pen_radius = kPen;
    double pen_x = 0;
    for (char c : text) {
        Glyph g = glyph(c);
        for (Segment s : g.segments) {
            s.a.x += pen_x;
            s.b.x += pen_x;
            out.segments.push_back(s);
        }
        pen_x += g.advance + kSpacing;
    }
    // The last letter needs no spacing after it: "iu" ends at pen_x 0.97 and is 0.9 wide.
    out.width = pen_x - kSpacing;
    return out;
}

double ink_distance(const StrokeText& text, Point2 p) {
    double best = 1e9;
    for (const Segment& s : text.segments) best = std::min(best, segment_distance(p, s));
    return best - text.pen_radius;
}

}  // namespace artgen
