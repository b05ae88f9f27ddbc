/*
 * Renders the scene by sphere tracing: a ray advances by the distance to the nearest surface until
 * that distance is close to zero. Each camera ray in render() gets its own Instant from at_time(),
 * the cup and dice frozen at one moment of the exposure. scene_distance() then answers every
 * geometric question about that Instant: the hit, the normal, the shadow and the occlusion.
 * shade() turns a hit into linear light, tone_map() compresses it, and the mean of a pixel's
 * samples goes into the target image.
 */
#include "dice_scene.h"

#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace artgen {
namespace {

enum class Material { None, Table, DieBody, DiePip, CupOuter, CupInner, CupRim };

struct Sample {
    double distance;
    Material material;
};

constexpr double kDieHalf = 0.5;
constexpr double kDieCorner = 0.1;
constexpr double kPipRadius = 0.13;
constexpr double kPipLift = 0.075;  // sphere centre above the face: sets the dent's depth

// Pips of each face in face coordinates, in steps of a quarter of the edge.
const std::array<std::vector<std::array<int, 2>>, 7> kPips = {{
    {},
    {{0, 0}},
    {{-1, -1}, {1, 1}},
    {{-1, -1}, {0, 0}, {1, 1}},
    {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}},
    {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, 0}},
    {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}},
}};

// A die at one instant of the shutter: its frame only.
struct PlacedDie {
    Frame frame;
};

// Everything the distance field needs for one camera sample.
struct Instant {
    // Borrowed, so the Scene must outlive the Instant.
    const Scene* scene;
    std::vector<PlacedDie> dice;
    Frame cup;
};

Sample die_distance(Vec3 q) {
    Vec3 a = abs(q);
    double inner = kDieHalf - kDieCorner;
    Vec3 e = a - Vec3{inner, inner, inner};
    // A box shrunk by the corner radius and then inflated by it, which rounds the edges. For q =
    // (0.7, 0, 0), e.x is 0.3 and the result is 0.3 - 0.1 = 0.2, the gap to the face at 0.5.
    double box = length(max(e, 0.0)) + std::min(std::max(e.x, std::max(e.y, e.z)), 0.0) - kDieCorner;
    // Dents only remove material, so the undented distance can be too short here but never too
    // long, and a ray cannot step through the die.
    if (box > 0.2) return {box, Material::DieBody};

    // Only the face nearest to the point can carry the pip that dents it.
    int axis = a.x > a.y ? (a.x > a.z ? 0 : 2) : (a.y > a.z ? 1 : 2);
    double coords[3] = {q.x, q.y, q.z};
    bool positive = coords[axis] > 0;
    // Opposite faces add up to seven.
    static constexpr int kFaceValue[3][2] = {{4, 3}, {6, 1}, {5, 2}};
    // The second index is the side: +y carries 1 and -y carries 6, so an unrotated die shows 1 on
    // top.
    int value = kFaceValue[axis][positive ? 1 : 0];
    int ua = (axis + 1) % 3, va = (axis + 2) % 3;
    double pip = 1e9;
    for (auto [i, j] : kPips[static_cast<size_t>(value)]) {
        double c[3];
        c[axis] = (positive ? 1 : -1) * (kDieHalf + kPipLift);
        c[ua] = i * 0.25;
        c[va] = j * 0.25;
        Vec3 d = q - Vec3{c[0], c[1], c[2]};
        pip = std::min(pip, length(d) - kPipRadius);
    }
    // Subtracting a sphere takes the larger of the body distance and the negated sphere distance.
    // At the centre of the +y face box is 0 and pip is 0.075 - 0.13 = -0.055, so the point lies
    // 0.055 above the bottom of the dent.
    if (-pip > box) return {-pip, Material::DiePip};
    return {box, Material::DieBody};
}

Sample cup_distance(const Cup& cup, Vec3 q) {
    // Local coordinates: q.z runs along the axis from the base, x and y across it.
    double radial = std::sqrt(q.x * q.x + q.y * q.y);
    double w = q.z;
    double radius = cup.base_radius + (cup.mouth_radius - cup.base_radius) * clamp01(w / cup.length);
    // Joins the distance to the side with the distance to the end planes: beyond both it is the
    // distance to the edge, inside both it is the larger, still negative, value.
    auto capped = [](double side, double caps) {
        double ox = std::max(side, 0.0), oy = std::max(caps, 0.0);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(side, caps), 0.0);
    };
    double outer = capped(radial - radius, std::max(-w, w - cup.length));
    // The cavity starts one wall thickness above the base, which leaves a closed bottom, and runs
    // one unit past the mouth so that the subtraction cuts the mouth open instead of ending
    // exactly on its plane.
    double inner = capped(radial - (radius - cup.wall), std::max(cup.wall - w, w - cup.length - 1));
    double shell = std::max(outer, -inner);

    // A rolled lip at the mouth and a raised band near the base.
    auto torus = [&](double at, double major, double minor) {
        double a = radial - major, b = w - at;
        return std::sqrt(a * a + b * b) - minor;
    };
    double lip = torus(cup.length, cup.mouth_radius - cup.wall * 0.5, cup.wall * 0.85);
    // The factor 0.08 repeats the band's position along the axis, which puts the ring's centre
    // line on the tapered outer wall. Change both together.
    double band_radius = cup.base_radius + (cup.mouth_radius - cup.base_radius) * 0.08;
    double band = torus(cup.length * 0.08, band_radius, 0.07);
    double rim = std::min(lip, band);
    if (rim < shell) return {rim, Material::CupRim};
    // The middle of the wall divides lining from leather, so each surface lies clearly on its own
    // side of the test.
    bool inside = radial < radius - cup.wall * 0.5 && w > cup.wall * 0.5;
    return {shell, inside ? Material::CupInner : Material::CupOuter};
}

Sample scene_distance(const Instant& at, Vec3 p) {
    Sample best{1e9, Material::None};
    if (at.scene->table) best = {p.y, Material::Table};
    Sample cup = cup_distance(at.scene->cup, at.cup.to_local(p));
    if (cup.distance < best.distance) best = cup;
    for (const PlacedDie& die : at.dice) {
        Vec3 q = die.frame.to_local(p);
        // Cheap bound first: the die lies within its circumscribed sphere.
        double bound = length(q) - 0.9;
        if (bound > best.distance) continue;
        Sample s = die_distance(q);
        if (s.distance < best.distance) best = s;
    }
    return best;
}

// Gradient from four samples at the corners of a tetrahedron, where central differences would take
// six. The four offsets sum to zero, so the distance at p itself cancels out.
Vec3 normal_at(const Instant& at, Vec3 p) {
    const double e = 0.0012;
    const Vec3 k1{1, -1, -1}, k2{-1, -1, 1}, k3{-1, 1, -1}, k4{1, 1, 1};
    return normalize(k1 * scene_distance(at, p + k1 * e).distance + k2 * scene_distance(at, p + k2 * e).distance +
                     k3 * scene_distance(at, p + k3 * e).distance + k4 * scene_distance(at, p + k4 * e).distance);
}

// Penumbra estimate from the closest miss along the shadow ray.
double soft_shadow(const Instant& at, Vec3 origin, Vec3 direction, double hardness) {
    // t starts above zero because the loop divides by it.
    double result = 1, t = 0.02;
    for (int i = 0; i < 80 && t < 12; ++i) {
        double h = scene_distance(at, origin + direction * t).distance;
        // A miss by 0.1 at distance 2 with hardness 7 gives 0.35; a near miss far along the ray
        // darkens less than the same miss close by.
        result = std::min(result, hardness * h / t);
        if (result < 0.001) return 0;
        // The lower limit keeps the ray moving when it grazes a surface; the upper one keeps the
        // samples dense enough to find the closest miss.
        t += std::clamp(h, 0.01, 0.25);
    }
    return smoothstep(0, 1, result);
}

// Over an open flat surface the distance at height h is h itself and nothing is added. Nearby
// geometry makes it shorter; if it were 0 at all five heights, the result would be about 0.43.
double ambient_occlusion(const Instant& at, Vec3 p, Vec3 n) {
    double occlusion = 0, weight = 1;
    for (int i = 1; i <= 5; ++i) {
        double h = 0.04 * i;
        occlusion += (h - scene_distance(at, p + n * h).distance) * weight;
        weight *= 0.7;
    }
    return clamp01(1 - 2.2 * occlusion);
}

// Depends on the position alone, so neighbouring noise cells agree on their shared corners and the
// noise has no seams.
double hash3(Vec3 p) {
    double h = std::sin(p.x * 127.1 + p.y * 311.7 + p.z * 74.7) * 43758.5453;
    return h - std::floor(h);
}

// Smooth value noise, used for the felt's fibres and the leather's grain.
double value_noise(Vec3 p) {
    Vec3 i{std::floor(p.x), std::floor(p.y), std::floor(p.z)};
    Vec3 f = p - i;
    // The weight 3f² - 2f³ has zero slope at both ends, which hides the cell borders.
    Vec3 u = f * f * (Vec3{3, 3, 3} - f * 2);
    auto corner = [&](double dx, double dy, double dz) { return hash3(i + Vec3{dx, dy, dz}); };
    double x00 = corner(0, 0, 0) + (corner(1, 0, 0) - corner(0, 0, 0)) * u.x;
    double x10 = corner(0, 1, 0) + (corner(1, 1, 0) - corner(0, 1, 0)) * u.x;
    double x01 = corner(0, 0, 1) + (corner(1, 0, 1) - corner(0, 0, 1)) * u.x;
    double x11 = corner(0, 1, 1) + (corner(1, 1, 1) - corner(0, 1, 1)) * u.x;
    double y0 = x00 + (x10 - x00) * u.y, y1 = x01 + (x11 - x01) * u.y;
    return y0 + (y1 - y0) * u.z;
}

const Vec3 kKeyDirection = normalize({-0.55, 0.8, -0.5});
const Vec3 kKeyColour{3.1, 2.95, 2.7};
const Vec3 kRimDirection = normalize({0.7, 0.45, 0.8});
const Vec3 kRimColour{0.9, 1.0, 1.2};

// The studio around the set: a dark backdrop with one big softbox where the
// key light is, which is what glossy surfaces mirror.
Vec3 environment(Vec3 direction) {
    double backdrop = 0.012 + 0.03 * clamp01(direction.y * 0.5 + 0.5);
    // Clamping must come before the power: with an even exponent a negative dot product would
    // produce a second light on the opposite side.
    double softbox = std::pow(clamp01(dot(direction, kKeyDirection)), 24) * 6;
    double rim = std::pow(clamp01(dot(direction, kRimDirection)), 30) * 2.5;
    return Vec3{0.7, 0.8, 1.0} * backdrop + Vec3{1, 0.97, 0.92} * softbox + kRimColour * rim;
}

struct Surface {
    Vec3 albedo;
    double specular;     // strength of the key light's highlight
    double shininess;
    double reflect;      // mirror strength at grazing angles
    double wrap;         // light wrapping round the terminator (translucency)
};

Surface surface(Material material, Vec3 p, const Scene& scene) {
    switch (material) {
    case Material::Table: {
        double fibre = 0.8 + 0.35 * value_noise(p * 40) + 0.1 * value_noise(p * 7);
        return {Vec3{0.018, 0.12, 0.05} * fibre, 0.0, 1, 0.0, 0};
    }
    case Material::DieBody: return {scene.die_colour, 1.2, 90, 0.5, 0.35};
    case Material::DiePip: return {scene.pip_colour, 0.3, 30, 0.15, 0};
    case Material::CupOuter: {
        double grain = 0.85 + 0.3 * value_noise(p * 55);
        return {Vec3{0.012, 0.011, 0.010} * grain, 0.35 * grain, 22, 0.22, 0};
    }
    case Material::CupInner: return {Vec3{0.06, 0.012, 0.01}, 0.0, 1, 0.0, 0};
    case Material::CupRim: return {Vec3{0.03, 0.027, 0.025}, 1.0, 60, 0.6, 0};
    case Material::None: break;
    }
    return {};
}

Vec3 shade(const Instant& at, Vec3 p, Vec3 view, Material material) {
    Vec3 n = normal_at(at, p);
    Surface s = surface(material, p, *at.scene);
    // Lifted off the surface so that the shadow ray does not start inside it and shadow itself.
    Vec3 origin = p + n * 0.003;

    double key_shadow = soft_shadow(at, origin, kKeyDirection, 7);
    double occlusion = ambient_occlusion(at, p, n);
    double ndl = dot(n, kKeyDirection);
    // With wrap 0.35, a point at the terminator (ndl = 0) still gets 0.35 / 1.35, about 0.26, and
    // light ends at ndl = -0.35.
    double diffuse = clamp01((ndl + s.wrap) / (1 + s.wrap));

    // The key light is a spot centred on the dice; the table fades to dark.
    double spot = 1 - 0.8 * smoothstep(2.0, 6.5, length(Vec3{p.x - 0.8, 0, p.z + 0.5}));

    Vec3 colour = s.albedo * kKeyColour * (diffuse * key_shadow * spot);
    colour += s.albedo * Vec3{0.35, 0.4, 0.5} * (0.35 * occlusion * (0.6 + 0.4 * n.y));
    double rim_light = clamp01(dot(n, kRimDirection));
    colour += s.albedo * kRimColour * (0.4 * rim_light * occlusion);

    Vec3 half = normalize(kKeyDirection - view);
    // Schlick's approximation: 0.04 facing the camera, rising to 1 at grazing angles. `view`
    // points away from the camera, hence the minus sign.
    double fresnel = 0.04 + 0.96 * std::pow(1 - clamp01(dot(n, -view)), 5);
    double highlight = std::pow(clamp01(dot(n, half)), s.shininess) * s.specular * key_shadow * (ndl > 0 ? 1 : 0);
    colour += kKeyColour * (highlight * (0.3 + fresnel));
    Vec3 rim_half = normalize(kRimDirection - view);
    colour += kRimColour * (std::pow(clamp01(dot(n, rim_half)), s.shininess) * s.specular * 0.5);

    Vec3 mirrored = view - n * (2 * dot(view, n));
    colour += environment(mirrored) * (s.reflect * fresnel * occlusion);

    // Haze towards the backdrop for depth.
    double distance = length(p - at.scene->camera.eye);
    double haze = smoothstep(9, 20, distance);
    return mix(colour, environment(view) * 0.6, haze);
}

// Film-like highlight roll-off (a fitted filmic curve).
Vec3 tone_map(Vec3 c) {
    // The fraction tends to 2.51 / 2.43, slightly above 1, so bright input needs the clamp.
    auto curve = [](double x) { return clamp01((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14)); };
    return {curve(c.x), curve(c.y), curve(c.z)};
}

// `time` is in shutter times around the middle of the exposure: render() passes -0.5 to 0.5, so a
// die's given centre and angle are those at mid-exposure.
Instant at_time(const Scene& scene, double time) {
    Instant at{&scene, {}, {}};
    Vec3 w = normalize(scene.cup.axis);
    // Any vector not parallel to the axis will do; a nearly vertical axis switches to x, since the
    // cross product would otherwise vanish.
    Vec3 helper = std::fabs(w.y) < 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 u = normalize(cross(helper, w));
    // The third axis must be the cup's own, because cup_distance() measures height along local z.
    at.cup = {scene.cup.base, u, cross(w, u), w};
    for (const Die& die : scene.dice) {
        Vec3 centre = die.centre + die.velocity * time;
        at.dice.push_back({rotated_frame(centre, die.axis, die.angle + die.spin * time)});
    }
    return at;
}

}  // namespace

void render(const Scene& scene, Image& target, int x0, int y0, int w, int h, int samples_per_axis) {
    const Camera& camera = scene.camera;
    Vec3 forward = normalize(camera.target - camera.eye);
    // The camera must not look straight up or down, where this cross product is zero.
    Vec3 right = normalize(cross(Vec3{0, 1, 0}, forward));
    Vec3 up = cross(forward, right);
    double half_height = std::tan(camera.vertical_fov_degrees * std::numbers::pi / 360);
    double half_width = half_height * w / h;

    // The fixed seed makes runs repeatable. Adding or removing a draw shifts the random numbers of
    // all later samples.
    std::mt19937 random(20040601);
    std::uniform_real_distribution<double> unit(0, 1);
    const int samples = samples_per_axis * samples_per_axis;

    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            Vec3 sum;
            double covered = 0;
            for (int s = 0; s < samples; ++s) {
                // Each sample is jittered within its own cell of the pixel: with 6 per axis, s = 8
                // falls in column 2, row 1.
                double sx = (px + (s % samples_per_axis + unit(random)) / samples_per_axis) / w;
                double sy = (py + (s / samples_per_axis + unit(random)) / samples_per_axis) / h;
                Vec3 direction = normalize(forward + right * ((2 * sx - 1) * half_width) +
                                           up * ((1 - 2 * sy) * half_height));
                Vec3 origin = camera.eye;
                if (camera.aperture > 0) {
                    // Thin lens: every ray through the lens meets at the focus plane.
                    Vec3 focus = origin + direction * (camera.focus_distance / dot(direction, forward));
                    // The square root spreads the points evenly over the lens; without it they
                    // would crowd at the centre.
                    double r = camera.aperture * std::sqrt(unit(random)), a = 2 * std::numbers::pi * unit(random);
                    origin += right * (r * std::cos(a)) + up * (r * std::sin(a));
                    direction = normalize(focus - origin);
                }
                Instant at = at_time(scene, unit(random) - 0.5);

                double t = 0.1;
                Sample hit{1e9, Material::None};
                for (int i = 0; i < 260 && t < 40; ++i) {
                    Sample d = scene_distance(at, origin + direction * t);
                    // The tolerance grows with distance, as a pixel's footprint does: 0.004 at 10
                    // units.
                    if (d.distance < 0.0004 * t) {
                        hit = d;
                        break;
                    }
                    // Steps are shortened because the field is not exact everywhere, for example
                    // along the cup's tapered wall, and a full step could overshoot.
                    t += d.distance * 0.8;
                }
                if (hit.material != Material::None) {
                    sum += tone_map(shade(at, origin + direction * t, direction, hit.material));
                    covered += 1;
                } else if (scene.table) {
                    // The same backdrop that shade() fades distant hits into, so the far table
                    // merges with it.
                    sum += tone_map(environment(direction) * 0.6);
                    covered += 1;
                }
            }
            Rgba& out = target.at(x0 + px, y0 + py);
            // Samples were tone mapped, so their mean is display-referred linear light.
            out.rgb = covered > 0 ? sum / covered : Vec3{};
            // Colour is averaged over the covered samples only, so it is not premultiplied: with
            // 18 of 36 samples hitting, the pixel keeps its full colour at alpha 0.5.
            out.alpha = covered / samples;
        }
    }
}

}  // namespace artgen
