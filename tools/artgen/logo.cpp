#include "logo.h"

#include <cmath>

#include "stroke_font.h"

namespace artgen {
namespace {

constexpr int kSubsamples = 4;        // per axis
constexpr double kBevel = 1.7;        // pixels
constexpr double kDepth = 3.2;        // extrusion towards the lower right, pixels
constexpr double kShadowOffset = 4.5;
constexpr double kShadowBlur = 2.2;
constexpr int kRim = 2;               // panel's bevelled rim

const Vec3 kLight = normalize({-0.55, -0.75, 0.9});  // screen axes: x right, y down, z out
const Vec3 kFace = from_hex(0x2A62E8);
const Vec3 kSide = from_hex(0x0B2170);

struct Layout {
    StrokeText text;
    double scale;                     // pixels per font unit, vertically
    double condense;                  // horizontal squeeze of the letters
    double left, baseline;            // in panel pixels
};

double distance_px(const Layout& l, double x, double y) {
    return ink_distance(l.text, {(x - l.left) / (l.scale * l.condense), (l.baseline - y) / l.scale}) * l.scale;
}

Vec3 panel_colour(int w, int h, double x, double y) {
    Vec3 grey = mix(from_hex(0xD4D4D4), from_hex(0xA6A6A6), y / h);
    // A faint brushed grain so the panel reads as a material.
    double grain = std::sin(y * 12.9898 + std::sin(x * 0.37) * 3) * 0.5 + 0.5;
    grey *= 0.985 + 0.03 * grain;
    if (x < 1) return grey * 0.12;  // parts the panel from the photograph
    if (x < kRim + 1 || y < kRim) return mix(grey, Vec3{1, 1, 1}, 0.6);
    if (x >= w - kRim || y >= h - kRim) return grey * 0.35;
    return grey;
}

Vec3 front_colour(const Layout& l, double x, double y, double d) {
    const double e = 0.25;
    double gx = distance_px(l, x + e, y) - distance_px(l, x - e, y);
    double gy = distance_px(l, x, y + e) - distance_px(l, x, y - e);
    double g = std::sqrt(gx * gx + gy * gy);
    if (g > 0) gx /= g, gy /= g;
    // The bevel slopes outwards; the top of the letter is flat.
    double slope = 1.6 * (1 - smoothstep(0, kBevel, -d));
    Vec3 n = normalize({gx * slope, gy * slope, 1});
    double diffuse = std::max(0.0, dot(n, kLight));
    Vec3 half = normalize(kLight + Vec3{0, 0, 1});
    double highlight = std::pow(std::max(0.0, dot(n, half)), 30);
    // A glossy sheen: brighter over the upper part of the panel.
    double sheen = 0.85 + 0.35 * smoothstep(38, 10, y);
    return kFace * (0.25 + 0.95 * diffuse) * sheen + Vec3{1, 1, 1} * (0.75 * highlight);
}

}  // namespace

void draw_logo(Image& target, int x0, int y0, int w, int h) {
    Layout l{lay_out("QuintroCE"), 0, 0.86, 0, 0};
    l.scale = (w - 2 * kRim - 6 - kDepth) / ((l.text.width + 2 * l.text.pen_radius) * l.condense);
    l.left = kRim + 3 + l.text.pen_radius * l.scale * l.condense;
    l.baseline = (h + l.scale) / 2 - kDepth / 2;

    const double diagonal = std::sqrt(0.5);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            Vec3 sum;
            for (int s = 0; s < kSubsamples * kSubsamples; ++s) {
                double x = px + (s % kSubsamples + 0.5) / kSubsamples;
                double y = py + (s / kSubsamples + 0.5) / kSubsamples;
                double d = distance_px(l, x, y);
                if (d < 0) {
                    sum += front_colour(l, x, y, d);
                    continue;
                }
                // The extruded side: the nearest copy of the letters pushed back.
                bool side = false;
                for (double depth = 0.4; depth <= kDepth; depth += 0.4) {
                    double k = depth * diagonal;
                    if (distance_px(l, x - k, y - k) < 0) {
                        sum += kSide * (1.1 - 0.55 * depth / kDepth);
                        side = true;
                        break;
                    }
                }
                if (side) continue;
                double k = kShadowOffset * diagonal;
                double shadow = 1 - smoothstep(-kShadowBlur, kShadowBlur, distance_px(l, x - k, y - k));
                sum += panel_colour(w, h, x, y) * (1 - 0.45 * shadow);
            }
            target.at(x0 + px, y0 + py) = {sum / (kSubsamples * kSubsamples), 1};
        }
    }
}

}  // namespace artgen
