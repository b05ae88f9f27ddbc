// A small distance-field ray marcher for the dice-cup pictures: a leather
// dice cup, dice with sunken pips, and optionally a felt table.
#pragma once

#include <vector>

#include "image.h"
#include "vec.h"

namespace artgen {

struct Die {
    Vec3 centre;
    Vec3 axis;             // orientation: turned by `angle` around `axis`
    double angle = 0;
    Vec3 velocity;         // per shutter time, for motion blur
    double spin = 0;       // extra turn around `axis` per shutter time
};

struct Cup {
    Vec3 base;             // centre of the closed end
    Vec3 axis;             // from the base towards the mouth
    double length = 2.4;
    double base_radius = 0.95;
    double mouth_radius = 1.1;
    double wall = 0.1;
};

struct Camera {
    Vec3 eye, target;
    double vertical_fov_degrees = 40;
    double aperture = 0;   // lens radius; 0 = pinhole
    double focus_distance = 1;
};

struct Scene {
    Cup cup;
    std::vector<Die> dice;
    bool table = true;     // without it, whatever misses is transparent
    Camera camera;
    Vec3 die_colour{0.45, 0.012, 0.02};
    Vec3 pip_colour{0.8, 0.8, 0.78};
};

// Renders the scene into target[x0..x0+w) × [y0..y0+h) with
// samples_per_axis² jittered samples per pixel.
void render(const Scene& scene, Image& target, int x0, int y0, int w, int h, int samples_per_axis);

}  // namespace artgen
