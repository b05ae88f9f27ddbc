/*
 * Builds four 16×16 button pictures by laying masks over one another on a transparent canvas. The
 * masks come from drawn rows or from a test on pixel centres, and paint replaces whatever lies
 * under them, so the order of the calls decides what shows: fills must come before the outlines
 * and marks drawn over them. Pixels that no mask touches stay transparent. The blue fills share
 * lit_blue, which turns a shade value computed from the position into a colour.
 */
#include "glyphs.h"

#include <cmath>

#include "pixel_art.h"

namespace artgen {
namespace {

constexpr int kSize = 16;
constexpr uint32_t kOutline = 0x0B1F66;
constexpr uint32_t kDeepBlue = 0x1238B0;
constexpr uint32_t kBlue = 0x2F6CF0;
constexpr uint32_t kLightBlue = 0x8CBCFF;
constexpr uint32_t kGlint = 0xE8F2FF;

// Alpha 0 must be given explicitly, because a default Rgba is opaque black.
Image blank() { return Image(kSize, kSize, {{}, 0}); }

// Blue lit from the upper left: `t` 0 is the lit side, 1 the shaded side.
uint32_t lit_blue(double t) {
    // Both halves give kBlue at t 0.5, so the shading has no step there.
    return t < 0.5 ? blend_hex(kLightBlue, kBlue, t * 2) : blend_hex(kBlue, kDeepBlue, (t - 0.5) * 2);
}

}  // namespace

Image about_glyph() {
    Image image = blank();
    Mask disc = Mask::from_shape(kSize, kSize, [](double x, double y) {
        return (x - 8) * (x - 8) + (y - 8) * (y - 8) <= 64;
    });
    // Shaded as a dome: brightest towards the upper left, a glint near it.
    paint(image, disc, [](int x, int y) {
        double dx = (x + 0.5 - 8) / 8, dy = (y + 0.5 - 8) / 8;
        // (0.6, 0.8) is a unit vector towards the lower right, so t grows along it, and the
        // squared term darkens the edge. Pixel (3, 2) has dx -0.5625 and dy -0.6875, giving t of
        // about 0.21.
        double t = clamp01(0.5 + 0.55 * (dx * 0.6 + dy * 0.8) + 0.25 * (dx * dx + dy * dy));
        return lit_blue(t);
    });
    Mask glint = Mask::from_rows({
        "................",
        "................",
        "....##..........",
        "...#............",
    });
    paint(image, glint, kGlint);
    paint(image, disc.rim(), kOutline);

    Mask mark = Mask::from_rows({
        "................",
        "................",
        "................",
        "......####......",
        ".....##..##.....",
        ".........##.....",
        "........##......",
        ".......##.......",
        ".......##.......",
        "................",
        ".......##.......",
        ".......##.......",
    });
    paint(image, mark.shifted(1, 1).minus(mark), kOutline);
    paint(image, mark, 0xFFFFFF);
    return image;
}

Image new_game_glyph() {
    Image image = blank();
    // Rows 2 to 13, two pixels wider for every row nearer the middle.
    Mask triangle = Mask::from_shape(kSize, kSize, [](double x, double y) {
        // Row 2 has its centre at 2.5, so dy is 5.5 and x must stay below 5: columns 3 and 4. Row
        // 7 has dy 0.5 and a limit of 15: columns 3 to 14.
        double dy = std::fabs(y - 8);
        return dy < 6 && x > 3 && x < 4 + 2 * (6 - dy);
    });
    paint(image, triangle.shifted(1, 1).minus(triangle), 0x30343F);
    paint(image, triangle, [](int x, int y) { return lit_blue(clamp01((x - 3) / 14.0 + (y - 2) / 13.0)); });
    Mask rim = triangle.rim();
    // A light line just inside the left and upper edges catches the light.
    Mask lit_edge(kSize, kSize);
    // Rim pixels are left out because the outline is painted over them afterwards.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (triangle(x, y) && !rim(x, y) && (rim(x - 1, y) || (y < 8 && rim(x, y - 1)))) lit_edge.set(x, y);
    paint(image, lit_edge, kLightBlue);
    paint(image, rim, kOutline);
    return image;
}

Image sound_glyph() {
    Image image = blank();
    Mask speaker = Mask::from_rows({
        "................",
        "......##........",
        ".....###........",
        "....####........",
        "...#####........",
        "########........",
        "########........",
        "########........",
        "########........",
        "########........",
        "########........",
        "...#####........",
        "....####........",
        ".....###........",
        "......##........",
        "................",
    });
    paint(image, speaker, [](int x, int y) { return lit_blue(clamp01(x / 16.0 + (y - 1) / 16.0)); });
    // The magnet behind the cone is a shade darker, parted by a seam.
    Mask magnet = Mask::from_shape(kSize, kSize, [](double x, double y) { return x < 3 && y > 5 && y < 11; });
    // The offset of 0.45 makes the difference: pixel (0, 5) gets t 0.45 here against 0.25 from the
    // speaker's own shading.
    paint(image, magnet, [](int x, int y) { return lit_blue(clamp01(0.45 + x / 16.0 + (y - 5) / 12.0)); });
    paint(image, speaker.rim(), kOutline);
    paint(image, Mask::from_rows({"...#", "...#", "...#", "...#", "...#", "...#"}).shifted(0, 5), kOutline);

    // Three rays: arcs round the cone's mouth, one pixel apart.
    auto rays = [](char ink) {
        // `ink` picks one arc out of the shared drawing, so each can have its own colour.
        return Mask::from_rows({
            "................",
            "...........3....",
            "............3...",
            "..........2..3..",
            "...........2.3..",
            ".........1.2..3.",
            "..........1.2.3.",
            "..........1.2.3.",
            "..........1.2.3.",
            "..........1.2.3.",
            ".........1.2..3.",
            "...........2.3..",
            "..........2..3..",
            "............3...",
            "...........3....",
            "................",
        }, ink);
    };
    paint(image, rays('1'), 0x1F56E0);
    paint(image, rays('2'), 0x1A48C8);
    paint(image, rays('3'), 0x163CB0);
    return image;
}

Image sound_off_overlay() {
    Image image = blank();
    Mask sign = Mask::from_shape(kSize, kSize, [](double x, double y) {
        double dx = x - 8, dy = y - 8;
        double r = std::sqrt(dx * dx + dy * dy);
        bool ring = r >= 5.9 && r <= 8;
        // The bar runs from upper left to lower right. Its limit of 6.5 passes the ring's inner
        // radius of 5.9, so the two join without a gap.
        bool bar = r < 6.5 && std::fabs(dx - dy) < 1.2;
        return ring || bar;
    });
    paint(image, sign, 0xFF0000);
    return image;
}

}  // namespace artgen
