#include "app_icon.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "pixel_art.h"

namespace artgen {
namespace {

// The 16-colour images pick the nearest step of each ramp; the 256-colour
// images blend between the steps.
enum class Depth { Sixteen, Rich };

struct Ramp {
    std::vector<uint32_t> stops;  // dark to light

    uint32_t at(double t, Depth depth) const {
        double position = clamp01(t) * static_cast<double>(stops.size() - 1);
        if (depth == Depth::Sixteen) return stops[static_cast<size_t>(std::lround(position))];
        size_t i = std::min(static_cast<size_t>(position), stops.size() - 2);
        return blend_hex(stops[i], stops[i + 1], position - static_cast<double>(i));
    }
};

const Ramp kLeather{{0x000000, 0x1C1C1C, 0x3A3A3A, 0x6E6E6E}};
const Ramp kLip{{0x3A3A3A, 0x6E6E6E, 0xA8A8A8}};
const Ramp kLining{{0x140000, 0x4A0C0C}};
const Ramp kDieRed{{0x7A0C0C, 0xC01818, 0xF03C3C}};
constexpr uint32_t kPip = 0xFFFFFF;

struct CupShape {
    double base_x, base_y;   // centre of the closed end
    double angle;            // of the axis, radians, clockwise from +x
    double length;
    double base_radius, mouth_radius;
    double mouth_depth;      // the opening seen as an ellipse: its half-width along the axis
};

// A cup lying on its side: a tapered body with a rounded closed end, and the
// opening as an ellipse with a lit lip and a dark lining.
void draw_cup(Image& image, const CupShape& cup, Depth depth) {
    double ax = std::cos(cup.angle), ay = std::sin(cup.angle);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            double dx = x + 0.5 - cup.base_x, dy = y + 0.5 - cup.base_y;
            double s = dx * ax + dy * ay;      // along the axis
            double v = -dx * ay + dy * ax;     // across it, positive downwards
            double radius = cup.base_radius + (cup.mouth_radius - cup.base_radius) * clamp01(s / cup.length);
            double ms = (s - cup.length) / cup.mouth_depth, mv = v / cup.mouth_radius;
            double mouth = std::sqrt(ms * ms + mv * mv);
            if (mouth <= 1) {
                // Distance to the rim in pixels, from the ellipse's gradient.
                double gs = ms / cup.mouth_depth, gv = mv / cup.mouth_radius;
                double gradient = std::sqrt(gs * gs + gv * gv) / std::max(mouth, 1e-6);
                if ((1 - mouth) / gradient < 1.15)
                    image.at(x, y) = {from_hex(kLip.at(0.5 - 0.6 * mv - 0.3 * ms, depth)), 1};
                else
                    image.at(x, y) = {from_hex(kLining.at(0.3 + 0.7 * mv, depth)), 1};
                continue;
            }
            double bs = s / cup.mouth_depth, bv = v / cup.base_radius;
            bool body = (s >= 0 && s <= cup.length && std::fabs(v) <= radius) || (s < 0 && bs * bs + bv * bv <= 1);
            if (!body) continue;
            // Lit from the upper left: a soft highlight runs along the upper side.
            double across = v / radius;
            double shine = std::exp(-std::pow((across + 0.45) / 0.28, 2));
            double t = 0.2 + 0.75 * shine - 0.15 * clamp01(across);
            // A raised band near the closed end.
            if (s > cup.length * 0.12 && s < cup.length * 0.12 + 1.2) t += 0.25;
            image.at(x, y) = {from_hex(kLeather.at(t, depth)), 1};
        }
    }
}

// Pip layouts on an n×n face with odd n: positions on a 3×3 grid.
std::vector<std::pair<int, int>> pips(int value) {
    switch (value) {
    case 1: return {{1, 1}};
    case 2: return {{0, 0}, {2, 2}};
    case 3: return {{0, 0}, {1, 1}, {2, 2}};
    case 4: return {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    case 5: return {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}};
    default: return {{0, 0}, {0, 1}, {0, 2}, {2, 0}, {2, 1}, {2, 2}};
    }
}

// A die seen from the front and a little from the upper right: its front face
// with pips at (x, y), top and right sides `thickness` pixels deep, and a
// black outline round it all.
void draw_die(Image& image, int x, int y, int face, int thickness, int value, Depth depth) {
    Mask silhouette(image.width(), image.height());
    for (int d = 0; d <= thickness; ++d)
        for (int j = 0; j < face; ++j)
            for (int i = 0; i < face; ++i) silhouette.set(x + i + d, y + j - d);
    Mask outline = silhouette.shifted(1, 0)
                       .united(silhouette.shifted(-1, 0))
                       .united(silhouette.shifted(0, 1))
                       .united(silhouette.shifted(0, -1))
                       .minus(silhouette);
    paint(image, outline, 0x000000);
    paint(image, silhouette, [&](int px, int py) {
        bool front = px < x + face && py >= y;
        if (front) {
            double t = 0.55 + 0.35 * (1 - (px - x + py - y) / (2.0 * face));
            return kDieRed.at(t, depth);
        }
        bool top = py < y && (px - (x + face - 1)) <= (y - py) - 1;
        return kDieRed.at(top ? 1.0 : 0.0, depth);
    });
    int step = (face - 1) / 4;  // 7 → pips at 1, 3, 5; 5 → 1, 2, 3
    for (auto [i, j] : pips(value)) image.at(x + 1 + i * (step + (face > 5 ? 1 : 0)), y + 1 + j * (step + (face > 5 ? 1 : 0))) = {from_hex(kPip), 1};
}

// The initials "QCE", two-pixel strokes, in rows that run from yellow to orange.
void draw_initials(Image& image, int left, int top, Depth depth) {
    Mask letters = Mask::from_rows({
        ".#####...#####..######",
        "##...##.##...##.##....",
        "##...##.##......##....",
        "##...##.##......#####.",
        "##...##.##......##....",
        "##.#.##.##......##....",
        "##..###.##...##.##....",
        ".######..#####..######",
        ".....##...............",
    });
    Mask inked = letters.placed(image.width(), image.height(), left, top);
    Mask outline = inked.shifted(1, 0)
                       .united(inked.shifted(-1, 0))
                       .united(inked.shifted(0, 1))
                       .united(inked.shifted(0, -1))
                       .united(inked.shifted(1, 1))
                       .minus(inked);
    paint(image, outline, 0x000000);
    const Ramp fire{{0xFFF23A, 0xFFC820, 0xFF9A10, 0xF06000}};
    paint(image, inked, [&](int, int y) { return fire.at((y - top) / 8.0, depth); });
}

Image large(Depth depth) {
    Image icon(32, 32, {{}, 0});
    draw_cup(icon, {3, 12, 22 * std::numbers::pi / 180, 14.5, 5.5, 7.5, 3.5}, depth);
    draw_die(icon, 23, 13, 7, 2, 3, depth);
    draw_die(icon, 14, 25, 5, 1, 5, depth);
    draw_die(icon, 23, 23, 7, 2, 5, depth);
    draw_initials(icon, 4, 1, depth);
    return icon;
}

Image small(Depth depth) {
    Image icon(16, 16, {{}, 0});
    draw_cup(icon, {2.6, 5.2, 18 * std::numbers::pi / 180, 6.6, 3.2, 4.4, 2.3}, depth);
    draw_die(icon, 10, 10, 5, 1, 5, depth);
    draw_die(icon, 4, 12, 3, 1, 1, depth);
    return icon;
}

}  // namespace

Image app_icon_large_16_colours() { return large(Depth::Sixteen); }
Image app_icon_large_256_colours() { return large(Depth::Rich); }
Image app_icon_small_16_colours() { return small(Depth::Sixteen); }
Image app_icon_small_256_colours() { return small(Depth::Rich); }

}  // namespace artgen
