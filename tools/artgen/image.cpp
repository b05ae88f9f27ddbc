/*
 * Stores pixels as linear light and converts them to and from sRGB bytes, so that blending works
 * on light rather than on encoded values.
 */
#include "image.h"

#include <cmath>

namespace artgen {

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Image::blend(int x, int y, Vec3 colour, double opacity) {
    if (!contains(x, y) || opacity <= 0) return;
    Rgba& p = at(x, y);
    double out_alpha = opacity + p.alpha * (1 - opacity);
    if (out_alpha <= 0) return;
    // Colours are stored without alpha multiplied in, so the weighted sum is divided by the new
    // alpha. Opacity 0.5 over a transparent pixel keeps `colour` unchanged, with alpha 0.5.
    p.rgb = (colour * opacity + p.rgb * (p.alpha * (1 - opacity))) / out_alpha;
    p.alpha = out_alpha;
}

uint8_t to_srgb8(double linear) {
    linear = clamp01(linear);
    double s = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(s * 255));
}

double from_srgb8(uint8_t value) {
    double s = value / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

Vec3 from_hex(uint32_t rrggbb) {
    return {from_srgb8(static_cast<uint8_t>(rrggbb >> 16)), from_srgb8(static_cast<uint8_t>(rrggbb >> 8)),
            from_srgb8(static_cast<uint8_t>(rrggbb))};
}

Rgb8 to_rgb8(Vec3 linear) { return {to_srgb8(linear.x), to_srgb8(linear.y), to_srgb8(linear.z)}; }

}  // namespace artgen
